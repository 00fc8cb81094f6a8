#pragma once

#include <QObject>

class QScrollBar;

namespace orvanta {

// The record selector's state: minimum, maximum and value, kept by us because
// a QScrollBar cannot hold a minimum of 1 above a maximum of 0 (setMaximum(0)
// lowers its minimum for good). As with the designed scroll bar, the minimum
// may lie above the maximum; the value then stands between the two.
//
// Every change of the value, made by the user or by the program, including one
// forced by a new range, emits valueChanged at once (a direct, nested call).
// The scroll bar only shows the state; while its thumb is dragged nothing
// changes, the release makes one change.
class RecordSelector : public QObject
{
    Q_OBJECT
  public:
    RecordSelector(int minimum, int maximum, int value, QScrollBar *view,
                   QObject *parent = nullptr);

    [[nodiscard]] int minimum() const { return m_minimum; }
    [[nodiscard]] int maximum() const { return m_maximum; }
    [[nodiscard]] int value() const { return m_value; }

    // Moves the value into the new range when it lies outside.
    void setMaximum(int maximum);
    // Clamped to the range.
    void setValue(int value);

  signals:
    void valueChanged(int value);

  private:
    [[nodiscard]] int lowest() const;
    [[nodiscard]] int highest() const;
    void showState();

    int m_minimum;
    int m_maximum;
    int m_value;
    QScrollBar *m_view;
};

} // namespace orvanta
