// The guarded XML reader on raw bytes, in every encoding it takes: whatever it accepts it must
// write back as a document that reads again to the same tree.
#include "FuzzSupport.h"

#include "core/vantle/XmlReader.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto xml = vantle::parseXmlDocument (data, size);
    if (xml == nullptr)
        return 0;

    const auto text = vantle::xmlToText (*xml);
    const auto again = vantle::parseXmlDocument (text);

    if (again == nullptr)
        mivex::fuzz::fail ("an accepted document does not read back");

    if (vantle::xmlToText (*again) != text)
        mivex::fuzz::fail ("an accepted document reads back differently");

    return 0;
}
