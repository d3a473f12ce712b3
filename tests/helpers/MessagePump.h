#pragma once

#include <juce_events/juce_events.h>

namespace juce::detail
{
    // JUCE's Linux message loop step, the same entry point that JUCE's own
    // plug-in message thread drives (juce_LinuxMessageThread.h).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Runs the message loop on the calling (message) thread for a while.

    The shipped plug-in is built without JUCE's modal loops, so
    MessageManager::runDispatchLoopUntil() does not exist there; tests step
    the same queue directly instead.
*/
struct MessagePump final
{
    static void run (int milliseconds)
    {
        jassert (juce::MessageManager::getInstance()->isThisTheMessageThread());

        const auto endTime = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, milliseconds);

        do
        {
            if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        } while (juce::Time::getMillisecondCounter() < endTime);
    }
};
