// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <vector>

// The listeners of one publisher, told of each change in the order they
// subscribed, synchronously: a listener sees the change at the moment it
// happens, between the engine calls around it, and an error it throws
// reaches the publisher's caller as any other error of the operation. A
// listener must outlive its subscription.
template <class Observer>
class ObserverList {
public:
    void Subscribe(Observer& observer) { m_observers.push_back(&observer); }
    void Unsubscribe(Observer& observer) { std::erase(m_observers, &observer); }

    template <class... Parameters, class... Arguments>
    void Publish(void (Observer::*change)(Parameters...), const Arguments&... arguments) const
    {
        // A copy, so that a listener may subscribe or leave while it is told.
        const std::vector<Observer*> observers = m_observers;
        for (Observer* observer : observers)
            (observer->*change)(arguments...);
    }

private:
    std::vector<Observer*> m_observers;
};
