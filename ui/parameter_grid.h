#pragma once

#include "decoder/field_table.h"

#include <QColor>
#include <QObject>
#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace orvanta {

// The 48 parameter rows: option button Option1(i), value box Text2(i) and unit
// label Label3(i), captioned from the field table. Parameter 0's row stands on
// the window (beyond the visible area), the others in the frame, so the two
// form separate option groups.
class ParameterGrid : public QObject
{
    Q_OBJECT
  public:
    ParameterGrid(QWidget *window, QWidget *frame);

    [[nodiscard]] QRadioButton *option(int index) const;
    [[nodiscard]] QLineEdit *valueBox(int index) const;
    [[nodiscard]] QLabel *unitLabel(int index) const;

    void setValueText(int index, const QString &text);
    // Every value box white, the one of index light yellow.
    void highlight(int index);
    // Unchecks every option but the one of index, raising no optionChecked.
    void uncheckAllBut(int index);

  signals:
    // The user checked Option1(index).
    void optionChecked(int index);

  private:
    void setBackground(int index, const QColor &colour);

    std::array<QRadioButton *, ParameterCount> m_options{};
    std::array<QLineEdit *, ParameterCount> m_valueBoxes{};
    std::array<QLabel *, ParameterCount> m_unitLabels{};
    std::array<QColor, ParameterCount> m_backgrounds{};
};

} // namespace orvanta
