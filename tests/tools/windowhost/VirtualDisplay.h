#pragma once

#include <string>

#include <sys/types.h>

namespace mivex::test
{

/** A private Xvfb server for the lifetime of the object; DISPLAY points at it. The server picks
    a free display number itself (-displayfd), so test processes running at once never meet. */
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();

    bool isValid() const { return ! name.empty(); }
    const std::string& displayName() const { return name; }

private:
    pid_t server = -1;
    std::string name;
};

} // namespace mivex::test
