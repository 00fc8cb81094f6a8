#include <QGuiApplication>
#include <gtest/gtest.h>

// Images and the converter's process signals need an application object and
// its event loop. The offscreen platform is also the default here so that
// listing the tests works without a display.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
