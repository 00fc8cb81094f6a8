/*
 * Builds a radio button, a read-only value box and a unit label for each parameter and keeps them
 * in arrays under the parameter's index, which the methods take as their key. The constructor
 * places the controls from the twips constants and turns a button being checked into
 * optionChecked. Later calls change only texts, colours and check marks, and setValueText and
 * setBackground skip a value that is already set. Parameter 0 has a different parent from the
 * rest, so Qt does not keep its button exclusive with theirs; uncheckAllBut does that across both
 * parents.
 */
#include "parameter_grid.h"

#include "twips.h"
#include "window_style.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

namespace orvanta {

namespace {

// Left edges in twips of a row's three controls, relative to the first column.
constexpr int ValueOffset = 2520;
// Offset plus width has to stay near ColumnWidth: an ordinary unit ends at 3240 + 255 = 3495, a
// wide one at 3615, 15 twips into the next column.
constexpr int UnitOffset = 3240;
constexpr int ColumnWidth = 3600;
constexpr int FirstColumnLeft = 240;
constexpr int FirstRowTop = 720;
constexpr int RowHeight = 240;
constexpr int Columns = 3;

constexpr int OptionWidth = 2415;
constexpr int OptionHeight = 255;
constexpr int ValueWidth = 615;
// Taller than RowHeight, so a box reaches 45 twips into the row below, where the controls made
// later lie on top.
constexpr int ValueHeight = 285;
constexpr int UnitWidth = 255;
constexpr int WideUnitWidth = 375;
constexpr int UnitHeight = 255;

constexpr int ModeIndex = 11;
constexpr int ModeRowTop = 360;
// The box runs from 2760 to 8295 and so spans its unit label at 7080. The label is made after the
// box and would lie on top if the constructor did not raise the box.
constexpr int ModeValueWidth = 5535;

constexpr int FrameMarkIndex = 0;
constexpr int FrameMarkTop = 5040;
constexpr int FrameMarkOptionLeft = 12240;
constexpr int FrameMarkValueLeft = 14760;
constexpr int FrameMarkUnitLeft = 15480;

constexpr std::array WideUnitIndices{9, 10, 20, 21};

// All in twips, relative to the parent: the window for parameter 0, the frame for the others.
struct RowPlace
{
    int optionLeft;
    int valueLeft;
    int unitLeft;
    int top;
    int valueWidth;
};

// Parameters 1 to 10 and 12 to 47 fill three columns row by row; 11 has a
// wide row of its own above them; 0 lies on the window, right of the view.
RowPlace PlaceOf(int index)
{
    if (index == FrameMarkIndex) {
        return {FrameMarkOptionLeft, FrameMarkValueLeft, FrameMarkUnitLeft, FrameMarkTop,
                ValueWidth};
    }
    if (index == ModeIndex) {
        return {FirstColumnLeft, FirstColumnLeft + ValueOffset,
                FirstColumnLeft + UnitOffset + ColumnWidth, ModeRowTop, ModeValueWidth};
    }
    // Closes the gap that 11 leaves in the count. Index 10 gives k = 9, column 0 of row 3; index
    // 12 gives k = 10, column 1 of the same row, with left 3840 and top 1440.
    const int k = index < ModeIndex ? index - 1 : index - 2;
    const int left = FirstColumnLeft + ColumnWidth * (k % Columns);
    return {left, left + ValueOffset, left + UnitOffset, FirstRowTop + RowHeight * (k / Columns),
            ValueWidth};
}

int UnitWidthOf(int index)
{
    return std::find(WideUnitIndices.begin(), WideUnitIndices.end(), index) != WideUnitIndices.end()
               ? WideUnitWidth
               : UnitWidth;
}

QString IndexedName(const char *control, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(control)).arg(index);
}

// Passes the length along because a string_view need not end in a null character.
QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The window owns the grid object, while each control belongs to its own parent widget; the arrays
// own nothing.
ParameterGrid::ParameterGrid(QWidget *window, QWidget *frame) : QObject(window)
{
    for (int i = 0; i < ParameterCount; ++i) {
        const FieldSpec &field = Fields[static_cast<std::size_t>(i)];
        QWidget *parent = i == FrameMarkIndex ? window : frame;
        const RowPlace place = PlaceOf(i);

        auto *option = new QRadioButton(FromView(field.caption), parent);
        option->setObjectName(IndexedName("Option1", i));
        option->setFont(SansFont());
        SetControlColours(option, ControlTextColour, WindowBackground);
        option->setGeometry(TwipsRect(place.optionLeft, place.top, OptionWidth, OptionHeight));

        auto *value = new QLineEdit(parent);
        value->setObjectName(IndexedName("Text2", i));
        value->setReadOnly(true);
        value->setFont(SansFont(DefaultPointSize, i == ModeIndex));
        SetControlColours(value, ControlTextColour, WindowBackground);
        value->setGeometry(TwipsRect(place.valueLeft, place.top, place.valueWidth, ValueHeight));

        auto *unit = new QLabel(FromView(field.unit), parent);
        unit->setObjectName(IndexedName("Label3", i));
        unit->setFont(SansFont());
        unit->setWordWrap(true);
        unit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        SetControlColours(unit, UnitTextColour, WindowBackground);
        unit->setGeometry(TwipsRect(place.unitLeft, place.top, UnitWidthOf(i), UnitHeight));

        const auto slot = static_cast<std::size_t>(i);
        m_options[slot] = option;
        m_valueBoxes[slot] = value;
        m_unitLabels[slot] = unit;
        // Has to match the colour just given to the box, since setBackground compares with this
        // record and not with the palette.
        m_backgrounds[slot] = WindowBackground;

        connect(option, &QRadioButton::toggled, this, [this, i](bool checked) {
            // toggled also fires for the button losing its mark; only the newly checked one is
            // reported, whether by a click or by setChecked.
            if (checked) {
                emit optionChecked(i);
            }
        });
    }
    // The mode box covers its unit label.
    m_valueBoxes[ModeIndex]->raise();
}

QRadioButton *ParameterGrid::option(int index) const
{
    return m_options.at(static_cast<std::size_t>(index));
}

QLineEdit *ParameterGrid::valueBox(int index) const
{
    return m_valueBoxes.at(static_cast<std::size_t>(index));
}

QLabel *ParameterGrid::unitLabel(int index) const
{
    return m_unitLabels.at(static_cast<std::size_t>(index));
}

void ParameterGrid::setValueText(int index, const QString &text)
{
    QLineEdit *box = valueBox(index);
    if (box->text() != text) {
        box->setText(text);
        // setText leaves the cursor at the end, which would scroll a long text to its tail; this
        // shows its beginning.
        box->setCursorPosition(0);
    }
}

void ParameterGrid::setBackground(int index, const QColor &colour)
{
    auto &current = m_backgrounds[static_cast<std::size_t>(index)];
    if (current == colour) {
        return;
    }
    current = colour;
    QLineEdit *box = valueBox(index);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

// An index outside the range, such as -1, leaves every box plain.
void ParameterGrid::highlight(int index)
{
    for (int i = 0; i < ParameterCount; ++i) {
        setBackground(i, i == index ? SelectedValueBackground : PlainValueBackground);
    }
}

void ParameterGrid::uncheckAllBut(int index)
{
    for (int i = 0; i < ParameterCount; ++i) {
        QRadioButton *option = m_options[static_cast<std::size_t>(i)];
        if (i == index || !option->isChecked()) {
            continue;
        }
        // An exclusive group refuses to uncheck its checked button.
        option->setAutoExclusive(false);
        // Emits toggled(false), which the constructor's handler ignores, so no optionChecked
        // follows. Exclusivity is restored afterwards so that later clicks in the frame still
        // clear one another.
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

} // namespace orvanta
