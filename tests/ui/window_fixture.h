/*
 * Gives each test a window that no other test has touched: gtest builds a new fixture object per
 * test and calls SetUp before the body. The accessors keep nothing and search the window by object
 * name at each call, so they work only once SetUp has made it.
 */
#pragma once

// A shown main window with a program folder of its own ("S" and "Write
// Textfile" write beside the program), and its controls found by name.

#include "main_window.h"
#include "telemetry_chart.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace orvanta::test {

class WindowFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once, and gtest then skips the test body.
        ASSERT_TRUE(programFolder.isValid());
        window = std::make_unique<MainWindow>(programFolder.path());
        ShowCentred(*window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <typename T> T *find(const QString &name) const
    {
        // A name or type that does not match is recorded as a failure without ending the test; the
        // caller gets the null pointer.
        auto *widget = window->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    QPlainTextEdit *text3() const { return find<QPlainTextEdit>(QStringLiteral("Text3")); }
    QLineEdit *text1() const { return find<QLineEdit>(QStringLiteral("Text1")); }
    QLineEdit *text4() const { return find<QLineEdit>(QStringLiteral("Text4")); }
    QLabel *label1() const { return find<QLabel>(QStringLiteral("Label1")); }
    QScrollBar *hscroll1() const { return find<QScrollBar>(QStringLiteral("HScroll1")); }
    QGroupBox *frame3() const { return find<QGroupBox>(QStringLiteral("Frame3")); }
    TelemetryChart *chart() const { return find<TelemetryChart>(QStringLiteral("MSChart1")); }
    QRadioButton *option(int i) const
    {
        return find<QRadioButton>(QStringLiteral("Option1(%1)").arg(i));
    }
    QLineEdit *text2(int i) const { return find<QLineEdit>(QStringLiteral("Text2(%1)").arg(i)); }

    // Declared before the window, so that it is destroyed after it.
    QTemporaryDir programFolder;
    std::unique_ptr<MainWindow> window;
};

} // namespace orvanta::test
