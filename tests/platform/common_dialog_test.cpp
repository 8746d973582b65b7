// The open-file dialog: the filter text turned into Qt's choices, and the real
// Qt file dialog driven as a user would.
#include "fixtures/ModalDriver.h"
#include "fixtures/QtGTestPrinters.h"
#include "fixtures/TestMedia.h"
#include "import/MediaPatterns.h"
#include "platform/CommonDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;

using Choice = CommonDialog::FilterChoice;

TEST(CommonDialogFilter, TheFiveChoicesOfTheImportFilter)
{
    const QList<Choice> choices = CommonDialog::parseFilter(kOpenFileFilter);
    ASSERT_EQ(choices.size(), 5);  // the trailing bar makes no sixth
    EXPECT_EQ(choices[0].description, u"All Supported Movie Types");
    // The expected list is the media pattern list split at semicolons alone. A comma is no
    // separator, so "*.m1v,*.mpa" has to come out as one pattern, as the next check shows.
    EXPECT_EQ(choices[0].patterns, kMediaPatternList.split(u';'));
    EXPECT_TRUE(choices[0].patterns.contains(u"*.m1v,*.mpa"));
    // The patterns come from the text after the bar, not from the brackets in the description: the
    // brackets name only *.mpg, yet the choice also holds *.mpeg.
    EXPECT_EQ(choices[1], (Choice{u"MPEG MOVIE(*.mpg)"_s, {u"*.mpg"_s, u"*.mpeg"_s}}));
    EXPECT_EQ(choices[2], (Choice{u"WindowsMedia(*.asf)"_s, {u"*.asf"_s}}));
    EXPECT_EQ(choices[3], (Choice{u"Apple QuickTime(*.qt,*.mov)"_s, {u"*.qt"_s, u"*.mov"_s}}));
    EXPECT_EQ(choices[4], (Choice{u"Real Audio(*.rm,*.ram)"_s, {u"*.rm"_s, u"*.ram"_s}}));
}

TEST(CommonDialogFilter, OddShapes)
{
    struct Case {
        QString filter;
        QList<Choice> expected;
    };
    // A choice needs both a description and patterns, so a lone "|" gives an empty list and
    // "Lonely" is dropped. Empty pieces between semicolons are dropped too: "*.a;;*.b;" splits
    // into "*.a", "", "*.b" and "", of which two patterns remain.
    const Case cases[] = {
        {u""_s, {}},
        {u"|"_s, {}},
        {u"Movies|*.mpg"_s, {{u"Movies"_s, {u"*.mpg"_s}}}},  // no trailing bar
        {u"Movies|*.mpg|Lonely"_s, {{u"Movies"_s, {u"*.mpg"_s}}}},  // a description without patterns
        {u"A|*.a;;*.b;|"_s, {{u"A"_s, {u"*.a"_s, u"*.b"_s}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommonDialog::parseFilter(c.filter), c.expected) << c.filter.toStdString();
}

TEST(CommonDialogFilter, QtFormKeepsTheCommaPatternWhole)
{
    const QStringList filters = CommonDialog::qtNameFilters(CommonDialog::parseFilter(kOpenFileFilter));
    ASSERT_EQ(filters.size(), 5);
    // The patterns are added in brackets of their own, joined by spaces, behind a description that
    // keeps its brackets.
    EXPECT_EQ(filters[1], u"MPEG MOVIE(*.mpg) (*.mpg *.mpeg)");
    // Qt splits the patterns of a name filter at spaces. The space on either side shows that the
    // comma pattern stands there as a single word.
    EXPECT_TRUE(filters[0].contains(u" *.m1v,*.mpa "));
}

// What the dialog's file view lists, folders left out.
QSet<QString> listedFiles(QFileDialog* dialog)
{
    QSet<QString> names;
    // This child name belongs to Qt's own widget dialog. A native platform dialog would have no
    // such view, and the result would then be the empty set.
    auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (!view)
        return names;
    // The model can hold more than the folder on show, so rows are counted and read below the
    // view's root index.
    const QModelIndex root = view->rootIndex();
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QString name = model->index(row, 0, root).data().toString();
        // Name filters leave folders visible in the dialog, so "sub.mpg" would turn up under the
        // first two choices if it were not skipped here.
        if (!QFileInfo(dialog->directory().filePath(name)).isDir())
            names.insert(name);
    }
    return names;
}

// Gives each test a fresh folder of empty files, since the dialog filters by name and the content
// plays no part. The names mix letter case, include one with a comma in it, and include some that
// only one choice or no choice should list.
class CommonDialogShown : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* name : {"a.mpg", "B.MPG", "c.mpeg", "d.m1v", "e.mpa", "x.m1v,y.mpa", "f.asf", "g.mov",
                                 "h.QT", "i.rm", "j.ram", "k.txt", "l.mp3"}) {
            QFile f(m_dir.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // A folder with a matching name, to show that the comparison is about files and not about
        // everything whose name fits.
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub.mpg")));
    }

    QTemporaryDir m_dir;
};

TEST_F(CommonDialogShown, EachChoiceListsExactlyItsPatternsAndTheTypedFileIsChosen)
{
    QWidget owner;
    owner.show();
    CommonDialog dialog(&owner);
    dialog.setFilter(kOpenFileFilter);

    // What each choice must list: .m1v and .mpa match nothing, the comma pattern matches
    // "x.m1v,y.mpa", letter case is ignored and .ram is only under the last choice.
    const QList<QSet<QString>> expected = {
        {u"a.mpg"_s, u"B.MPG"_s, u"c.mpeg"_s, u"x.m1v,y.mpa"_s, u"f.asf"_s, u"g.mov"_s, u"h.QT"_s, u"i.rm"_s,
         u"l.mp3"_s},
        {u"a.mpg"_s, u"B.MPG"_s, u"c.mpeg"_s},
        {u"f.asf"_s},
        {u"g.mov"_s, u"h.QT"_s},
        {u"i.rm"_s, u"j.ram"_s},
    };
    // Filled while the dialog is open and compared after showOpen has returned, so a mismatch does
    // not break off the steps that close the dialog.
    QStringList shownChoices;
    QList<QSet<QString>> listed;
    bool wasWindowModal = false;
    const QString folder = m_dir.path();
    // Must be set up before showOpen, which does not return until the dialog is closed. The
    // callback therefore does all the driving from inside that call.
    test::whenModalShown([&](QWidget* modal) {
        auto* fileDialog = qobject_cast<QFileDialog*>(modal);
        // Some other modal window came up. Closing it lets showOpen return, and the checks below
        // then fail instead of the test hanging.
        if (!fileDialog) {
            modal->close();
            return;
        }
        wasWindowModal = fileDialog->windowModality() == Qt::WindowModal && fileDialog->parentWidget() == &owner;
        auto* edit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* combo = fileDialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // The folder is set before the choices are walked, because each expected set describes the
        // files of this folder.
        fileDialog->setDirectory(folder);
        for (int i = 0; i < combo->count(); ++i) {
            shownChoices << combo->itemText(i);
            // The first choice is already selected when the dialog opens, so a key press is needed
            // only from the second on. Each press moves one choice further.
            if (i > 0)
                QTest::keyClick(combo, Qt::Key_Down);
            // The view fills in the background.
            (void)QTest::qWaitFor([&] { return listedFiles(fileDialog) == expected.value(i); }, 20000);
            // Read again after the wait, whose result is ignored: if the time ran out, the set
            // recorded here is what the view really showed, and the final comparison prints it.
            listed << listedFiles(fileDialog);
        }
        // Back from the last choice to the first, which lists B.MPG, before the picture is taken
        // and the name is typed.
        QTest::keyClick(combo, Qt::Key_Home);
        (void)QTest::qWaitFor([&] { return listedFiles(fileDialog) == expected.value(0); }, 20000);
        fileDialog->grab().save(test::testOutputDir() + u"/open_file_dialog.png"_s);
        // Typed keys are added to the text in the field, so anything left there would become part
        // of the name.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("B.MPG"));
        QTest::keyClick(edit, Qt::Key_Return);
        // Return should have closed the dialog. If it did not, rejecting it lets showOpen return,
        // and the check of fileName reports the failure.
        if (fileDialog->isVisible())
            fileDialog->reject();
    });
    dialog.showOpen();

    EXPECT_TRUE(wasWindowModal);
    EXPECT_EQ(shownChoices, (QStringList{u"All Supported Movie Types"_s, u"MPEG MOVIE(*.mpg)"_s,
                                         u"WindowsMedia(*.asf)"_s, u"Apple QuickTime(*.qt,*.mov)"_s,
                                         u"Real Audio(*.rm,*.ram)"_s}));
    EXPECT_EQ(listed, expected);
    // Only the bare name was typed. The result is the full path, made with the folder the dialog
    // was showing.
    EXPECT_EQ(dialog.fileName(), QDir(folder).filePath(u"B.MPG"_s));
}

TEST_F(CommonDialogShown, CancelGivesNoPathAfterAnEarlierChoice)
{
    CommonDialog dialog;
    dialog.setFilter(kOpenFileFilter);
    const QString chosen = m_dir.filePath(QStringLiteral("a.mpg"));
    test::whenModalShown([&](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (auto* fileDialog = qobject_cast<QFileDialog*>(modal); fileDialog && edit) {
            fileDialog->setDirectory(m_dir.path());
            QTest::keyClicks(edit, QStringLiteral("a.mpg"));
            QTest::keyClick(edit, Qt::Key_Return);
        }
        // Reached with a visible window only if the name was not accepted. Closing it ends
        // showOpen, and the assertion on the chosen path then stops the test.
        if (modal->isVisible())
            modal->close();
    });
    dialog.showOpen();
    ASSERT_EQ(dialog.fileName(), chosen);

    // The same dialog object is used a second time, so a path kept from the first run would show
    // up in the check below. Escape rejects the dialog.
    test::whenModalShown([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    dialog.showOpen();
    EXPECT_TRUE(dialog.fileName().isEmpty());
}

} // namespace
} // namespace kinoru
