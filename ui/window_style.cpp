/*
 * Builds the window's two fonts by family name, with substitutes for systems that lack them, and
 * recolours single controls through their palettes.
 */
#include "window_style.h"

#include <QPalette>
#include <QWidget>

namespace orvanta {

namespace {
constexpr auto SansFamily = "MS Sans Serif";
constexpr auto MonoFamily = "Courier New";
} // namespace

void InstallFontSubstitutions()
{
    QFont::insertSubstitution(QString::fromLatin1(SansFamily), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QString::fromLatin1(MonoFamily), QStringLiteral("Liberation Mono"));
}

QFont SansFont(qreal pointSize, bool bold)
{
    QFont font(QString::fromLatin1(SansFamily));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

void SetControlColours(QWidget *widget, const QColor &text, const QColor &background)
{
    // Starting from the widget's own palette keeps its other roles. setColor without a group also
    // covers the disabled state, so a disabled control keeps these colours too.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    widget->setPalette(palette);
}

QFont MonoFont(qreal pointSize)
{
    QFont font(QString::fromLatin1(MonoFamily));
    font.setPointSizeF(pointSize);
    // Steers Qt to a fixed-pitch face if neither the family nor its substitute is found.
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace orvanta
