#pragma once

#include "support/RunMessages.h"
#include "toolkit/VantleBox.h"
#include "toolkit/VantleButton.h"
#include "toolkit/VantleKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantle::test
{

using mivex::test::runMessages;
using mivex::test::runMessagesUntil;

/** Records the action messages a widget sends. */
struct ActionRecorder : juce::ActionListener
{
    juce::StringArray messages;
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
};

/** Texts of a menu's items, depth-first, sub-menus as "Name>" followed by their items and "<",
    separators as "---", disabled items with a trailing " (off)". */
inline juce::StringArray describeMenu (const juce::PopupMenu& menu)
{
    juce::StringArray out;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();
        if (item.isSeparator)
            out.add ("---");
        else if (item.subMenu != nullptr)
        {
            out.add (item.text + ">");
            out.addArray (describeMenu (*item.subMenu));
            out.add ("<");
        }
        else
            out.add (juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " (off)"));
    }
    return out;
}

/** A knob, a button and a box, each bound to a parameter of its kind; inside the parent when one
    is given, added before they are bound (the binding puts a widget's padlock beside it in its parent). */
struct BoundWidgets
{
    explicit BoundWidgets (juce::Component* parent = nullptr)
    {
        if (parent != nullptr)
            for (juce::Component* c : { (juce::Component*) &knob, (juce::Component*) &button, (juce::Component*) &box })
                parent->addAndMakeVisible (c);

        knob.setUp (&floatParameter, {}, 0, 0, 0);
        button.setUp (&boolParameter, {}, {}, 0, 0);
        box.attachToParameter (&choiceParameter, 0, 0, 100);
    }

    juce::AudioParameterFloat floatParameter { "Rate", "Rate", 0.0f, 1.0f, 0.5f };
    juce::AudioParameterBool boolParameter { "On", "On", false };
    juce::AudioParameterChoice choiceParameter { "Bank", "Bank", juce::StringArray { "A", "B" }, 0 };
    vantle::VantleKnob knob;
    vantle::VantleButton button;
    vantle::VantleBox box;
};

inline juce::MouseEvent mouseEventOn (juce::Component& c, juce::Point<float> pos, juce::ModifierKeys mods, int clicks = 1)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, juce::Time::getCurrentTime(), pos, juce::Time::getCurrentTime(), clicks, false);
}

} // namespace vantle::test
