/*
 * Keeps the value within the two bounds, whichever is larger, and copies the state to the scroll
 * bar. User moves come back through setValue(), the same path the program uses.
 */
#include "record_selector.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace orvanta {

RecordSelector::RecordSelector(int minimum, int maximum, int value, QScrollBar *view,
                               QObject *parent)
    : QObject(parent), m_minimum(minimum), m_maximum(maximum), m_value(value), m_view(view)
{
    m_value = std::clamp(m_value, lowest(), highest());
    // The value changes when the thumb is released, not while it is dragged.
    m_view->setTracking(false);
    showState();
    connect(m_view, &QScrollBar::valueChanged, this, &RecordSelector::setValue);
}

int RecordSelector::lowest() const
{
    return std::min(m_minimum, m_maximum);
}

int RecordSelector::highest() const
{
    return std::max(m_minimum, m_maximum);
}

void RecordSelector::setMaximum(int maximum)
{
    m_maximum = maximum;
    // With minimum 1 and maximum 0, setMaximum(5) turns the range 0 to 1 into 1 to 5, so a value
    // of 0 becomes 1. State and bar are updated before the signal, as a slot may call back in.
    const int moved = std::clamp(m_value, lowest(), highest());
    const bool changed = moved != m_value;
    m_value = moved;
    showState();
    if (changed) {
        emit valueChanged(m_value);
    }
}

void RecordSelector::setValue(int value)
{
    const int clamped = std::clamp(value, lowest(), highest());
    if (clamped == m_value) {
        showState();
        return;
    }
    m_value = clamped;
    showState();
    emit valueChanged(m_value);
}

void RecordSelector::showState()
{
    // Without the blocker, setRange() could move the bar's value and call setValue() halfway
    // through the update.
    const QSignalBlocker blocker(m_view);
    m_view->setRange(lowest(), highest());
    // A minimum above the maximum runs the other way, towards the maximum.
    m_view->setInvertedAppearance(m_minimum > m_maximum);
    m_view->setInvertedControls(m_minimum > m_maximum);
    m_view->setValue(m_value);
}

} // namespace orvanta
