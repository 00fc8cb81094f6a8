#include "main_window.h"
#include "window_style.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    orvanta::InstallFontSubstitutions();
    orvanta::MainWindow window;
    orvanta::ShowCentred(window);
    return QApplication::exec();
}
