// フォルダごと追加 in the real window, as a user goes through it: a path typed
// into the browser's field selects that folder, the next browser of the run
// starts there, and a folder without media says so once, naming what it looks for.
#include "fixtures/FolderBrowserDriver.h"
#include "fixtures/ModalDriver.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

class FolderBrowserTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_deep = QDir(m_dir.path()).canonicalPath() + u"/a/b/c/d/e/映像"_s;
        ASSERT_TRUE(QDir().mkpath(m_deep));
        ASSERT_TRUE(QDir().mkpath(m_deep + u"/空"_s));
        for (const char* name : {"1.mpg", "2.mp3", "notes.txt"}) {
            QFile file(m_deep + u'/' + QString::fromLatin1(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        m_app.form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_app.form()));
    }

    // Runs フォルダごと追加 with these steps in the browser.
    void importFolder(std::function<void(test::FolderBrowserDriver&)> steps)
    {
        test::whenModalShown([steps = std::move(steps)](QWidget* modal) {
            test::FolderBrowserDriver browser(modal);
            if (browser.valid())
                steps(browser);
            if (modal->isVisible())
                modal->close();
        });
        m_app.dispatcher().Toolbar1_ButtonClick(u"フォルダごと追加する"_s);
    }

    // Types the text as a user's keyboard would, Japanese letters included.
    static void type(QLineEdit* field, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }
    static QLineEdit* pathField(test::FolderBrowserDriver& browser)
    {
        return browser.dialog->findChild<QLineEdit*>(u"folderPath"_s);
    }
    static QString selected(test::FolderBrowserDriver& browser)
    {
        return QString::fromUtf8(browser.dialog->chosenPath());
    }

    QTemporaryDir m_dir;
    QString m_deep;
    Composition m_app;
};

// Reaching a folder six levels down meant opening the tree level by level, each time.
TEST_F(FolderBrowserTest, ATypedPathSelectsItsFolderAndTheNextBrowserStartsThere)
{
    QString typedSelection;
    bool okWhileMistyped = true;
    QString problem;
    importFolder([&](test::FolderBrowserDriver& browser) {
        QLineEdit* field = pathField(browser);
        ASSERT_NE(field, nullptr);
        field->selectAll();
        type(field, m_deep + u"/なし"_s);
        okWhileMistyped = browser.ok()->isEnabled();
        problem = browser.dialog->findChild<QLabel*>(u"pathProblem"_s)->text();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        typedSelection = selected(browser);
        QTest::keyClick(field, Qt::Key_Return);  // OK
    });
    EXPECT_FALSE(okWhileMistyped);
    EXPECT_TRUE(problem.contains(u"なし"_s)) << problem.toStdString();
    EXPECT_EQ(typedSelection, m_deep);
    EXPECT_EQ(m_app.store().lngFileCount, 2);
    EXPECT_EQ(m_app.store().strFiles[1], m_deep + u"/1.mpg"_s);

    // The next browser opens at the folder chosen last, its path in the field.
    QString startedAt;
    QString fieldAt;
    bool inSight = false;
    importFolder([&](test::FolderBrowserDriver& browser) {
        startedAt = selected(browser);
        fieldAt = pathField(browser)->text();
        QTreeWidgetItem* item = browser.tree->currentItem();
        inSight = item && browser.tree->viewport()->rect().intersects(browser.tree->visualItemRect(item));
        browser.dialog->grab().save(test::testOutputDir() + u"/folder-browser.png"_s);
        browser.press(browser.cancel());
    });
    EXPECT_EQ(startedAt, m_deep);
    EXPECT_EQ(fieldAt, m_deep);
    EXPECT_TRUE(inSight);
    EXPECT_EQ(m_app.store().lngFileCount, 2);
}

// A folder with no media file adds nothing and says so once, naming the types it looks for.
TEST_F(FolderBrowserTest, AFolderWithoutMediaSaysSoOnceNamingTheTypes)
{
    QStringList messages;
    // Every message box the import shows is read and closed.
    std::function<void(QWidget*)> readMessage = [&messages, &readMessage](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages << box->text() + u"\n"_s + box->informativeText();
            box->accept();
            test::whenModalShown(readMessage, 1000);
        }
    };
    importFolder([&](test::FolderBrowserDriver& browser) {
        QLineEdit* field = pathField(browser);
        field->selectAll();
        type(field, m_deep + u"/空"_s);
        test::whenModalShown(readMessage, 10000);
        browser.press(browser.ok());
    });
    QTest::qWait(1500);
    ASSERT_EQ(messages.size(), 1) << messages.join(u"\n---\n"_s).toStdString();
    EXPECT_TRUE(messages[0].contains(u"空"_s));
    EXPECT_TRUE(messages[0].contains(u"*.mpg"_s));
    EXPECT_TRUE(messages[0].contains(u"*.m1v,*.mpa"_s));
    EXPECT_EQ(m_app.store().lngFileCount, 0);
}

} // namespace
} // namespace kinoru
