// The about window Info, opened through the main window's "Info".

#include "about_picture.h"
#include "about_window.h"
#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace orvanta {
namespace {

// Each test gets a main window of its own, shown over a fresh temporary program folder, and
// reaches the about window through the menu action as a user would. The helpers fetch the current
// about window, count those alive, read a label by its object name and wait for one to be
// destroyed.
class AboutWindowTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
        // window without checking it again.
        ASSERT_TRUE(dir.isValid());
        window = std::make_unique<MainWindow>(dir.path());
        ShowCentred(*window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The about windows alive, shown or not.
    static QList<AboutWindow *> aboutWindows()
    {
        // topLevelWidgets also lists hidden windows, so one that was closed but never deleted is
        // still counted.
        QList<AboutWindow *> found;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *info = qobject_cast<AboutWindow *>(widget)) {
                found << info;
            }
        }
        return found;
    }

    // The action runs its slot before trigger returns, so the pointer can be asked for at once. It
    // may be null, which is why the tests check it before use.
    AboutWindow *openInfo() const
    {
        window->infoAction()->trigger();
        return window->aboutWindow();
    }

    // A label that is not found gives a marker text, so a wrong name fails the comparison readably
    // instead of crashing on a null pointer.
    static QString labelText(const AboutWindow *info, const char *name)
    {
        const auto *label = info->findChild<QLabel *>(QLatin1String(name));
        return label != nullptr ? label->text() : QStringLiteral("<missing>");
    }

    // Closing destroys the window once the event loop has run.
    static bool destroyed(QPointer<AboutWindow> info)
    {
        // Deletion on close is deferred to the event loop. qWaitFor keeps that loop turning until
        // the QPointer clears itself, and gives up with false after its default time limit.
        return QTest::qWaitFor([&info] { return info.isNull(); });
    }

    // Declared before the window so that it is destroyed after it: members go in reverse order.
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
};

TEST_F(AboutWindowTest, IsOneModelessWindowWithoutOwner)
{
    AboutWindow *info = openInfo();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(info));
    EXPECT_EQ(openInfo(), info) << "a second Info brings the open one to the front";
    EXPECT_EQ(aboutWindows(), QList<AboutWindow *>{info});

    EXPECT_EQ(info->objectName(), "Info");
    EXPECT_EQ(info->windowTitle(), "Info");
    EXPECT_EQ(info->parent(), nullptr);
    EXPECT_TRUE(info->isWindow());
    EXPECT_EQ(info->windowModality(), Qt::NonModal);
    EXPECT_TRUE(info->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(info->size(), QSize(599, 350));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(info->minimumSize(), info->maximumSize());
    const Qt::WindowFlags flags = info->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // The two hints are tested as one mask, so this holds only if neither bit is set.
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(info->windowIcon().isNull());
    EXPECT_EQ(info->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_TRUE(window->isEnabled()) << "both windows stay usable";
}

TEST_F(AboutWindowTest, ShowsItsTextsWhereDesigned)
{
    const AboutWindow *info = openInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(labelText(info, "Label1"), "Orvanta");
    EXPECT_EQ(labelText(info, "Label2"), "Version 0.5    (04 Oct 2015)");
    EXPECT_EQ(labelText(info, "Label9"), "XW-2E, XW-2F");

    const QString disclaimer = labelText(info, "Label11");
    EXPECT_EQ(disclaimer.size(), 485);
    // Equality with its own upper-case form shows that the text holds no small letter.
    EXPECT_EQ(disclaimer, disclaimer.toUpper());
    EXPECT_FALSE(disclaimer.contains('\n')) << "one paragraph";
    for (const char *phrase : {"AS IS", "MERCHANTABILITY", "FITNESS", "DAMAGES"}) {
        EXPECT_TRUE(disclaimer.contains(QLatin1String(phrase))) << phrase;
    }
    const auto *label11 = info->findChild<QLabel *>(QStringLiteral("Label11"));
    EXPECT_EQ(label11->font().family(), "Arial");
    EXPECT_DOUBLE_EQ(label11->font().pointSizeF(), 8.25);
    EXPECT_EQ(label11->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    // The whole disclaimer fits in its label, which ends at the window's edges.
    EXPECT_LE(label11->heightForWidth(label11->width()), label11->height());
    // QRect::bottom is top + height - 1: the label's 272 + 78 - 1 = 349 is exactly the last row of
    // a window 350 high.
    EXPECT_LE(label11->geometry().bottom(), info->rect().bottom());
    // The label's outer right edge is 8 + 593 - 1 = 600, past the window's last column 598, so the
    // area inside its margins is what must fit. That area is in label coordinates, hence the added
    // x.
    EXPECT_LE(label11->contentsRect().right() + label11->x(), info->rect().right());
    EXPECT_DOUBLE_EQ(info->findChild<QLabel *>(QStringLiteral("Label1"))->font().pointSizeF(),
                     13.5);
    EXPECT_DOUBLE_EQ(info->findChild<QLabel *>(QStringLiteral("Label9"))->font().pointSizeF(),
                     13.5);
    EXPECT_TRUE(info->findChild<QLabel *>(QStringLiteral("Label2"))->alignment() &
                Qt::AlignHCenter);

    const auto *image1 = info->findChild<QLabel *>(QStringLiteral("Image1"));
    ASSERT_NE(image1, nullptr);
    EXPECT_EQ(image1->pixmap().size(), QSize(AboutPictureWidth, AboutPictureHeight));

    // Pixel rectangles: twips divided by 15, relative to the container.
    const struct
    {
        const char *name;
        QRect rect;
    } places[] = {
        {"Label1", {8, 8, 281, 25}},    {"Frame1", {8, 96, 225, 41}},
        {"Label2", {8, 16, 209, 17}},   {"Label9", {8, 216, 161, 25}},
        {"Image1", {296, 0, 300, 263}}, {"Label11", {8, 272, 593, 78}},
    };
    // Each geometry is relative to the widget's parent. Label2 lies in Frame1, so its (8, 16) is
    // (16, 112) in the window.
    for (const auto &place : places) {
        SCOPED_TRACE(place.name);
        const auto *widget = info->findChild<QWidget *>(QLatin1String(place.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), place.rect);
    }
    EXPECT_EQ(info->findChild<QLabel *>(QStringLiteral("Label2"))->parent(),
              info->findChild<QFrame *>(QStringLiteral("Frame1")));
}

TEST_F(AboutWindowTest, ClosingDestroysAndInfoCreatesAnew)
{
    // A QPointer turns null when its window is destroyed; a plain pointer would dangle after
    // close.
    QPointer<AboutWindow> first = openInfo();
    ASSERT_FALSE(first.isNull());
    first->close();
    ASSERT_TRUE(destroyed(first));
    // The main window must have let go of the destroyed window, or the next Info would bring a
    // dangling pointer to the front.
    EXPECT_EQ(window->aboutWindow(), nullptr);

    const AboutWindow *second = openInfo();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(aboutWindows().size(), 1);
    EXPECT_EQ(labelText(second, "Label2"), "Version 0.5    (04 Oct 2015)");
    EXPECT_EQ(labelText(second, "Label11"), DisclaimerText());
}

TEST_F(AboutWindowTest, OutlivesTheMainWindowButNotExit)
{
    QPointer<AboutWindow> info = openInfo();
    ASSERT_FALSE(info.isNull());
    // Closing the main window leaves the about window open: it counts as a
    // window of its own for ending the program on the last window's close.
    window->close();
    EXPECT_TRUE(info->isVisible());
    EXPECT_TRUE(info->testAttribute(Qt::WA_QuitOnClose));

    // close only hid the main window, which the fixture still owns, so it can be shown again and
    // its exit action used.
    ShowCentred(*window);
    window->exitAction()->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(destroyed(info));
}

} // namespace
} // namespace orvanta
