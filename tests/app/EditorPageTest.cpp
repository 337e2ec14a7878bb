// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The template and style sheet editor page: its commands, the colour box, the status pane, the
// highlighting and files of any bytes, with every dialog answered by a script.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "EditorPage.h"
#include "FakeWizard.h"
#include "NonVis.h"
#include "QtTestMain.h"
#include "ScriptedDialogs.h"
#include "Platform.h"
#include "SynEdit.h"
#include "TestSupport.h"
#include "WizardHost.h"

using namespace pictalon;

namespace {

// The base template with CRLF line ends, written to Templates/PictBase.html by init(); the tests
// compare bytes exactly, so the line ends must come back as they were, e.g. "x" typed at the start
// saves as "x" followed by these bytes.
const char* const kBaseTemplate = "<html>\r\n<body>\r\n</body>\r\n</html>\r\n";
// The cell style sheet, written as Data/gallerycell6.css, the sheet the fake wizard names as its
// cell style sheet.
const char* const kCellSheet = ".gallerycell {\r\n  color: #000000;\r\n}\r\n";

}  // namespace

// Each test gets its own temporary folder, program folder, data module, scripted dialogs, fake
// wizard and page: init() builds them in that order and cleanup() drops them in the reverse order.
class EditorPageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::TempDir> dir_;
  // Makes the temporary folder the program folder, so the page finds the Templates/ and Data/
  // files that init() writes there, as BasePath() and Data() spell them.
  std::unique_ptr<test::ProgramFolderOverride> program_;
  std::unique_ptr<TdmNonVis> dm_;
  // Not owned: the data module owns the dialogs after SetDialogService, so this pointer holds only
  // while dm_ lives.
  test::TScriptedDialogs* dialogs_ = nullptr;
  // The page keeps references to the data module and the wizard, so it must go before either of
  // them, as cleanup() does.
  std::unique_ptr<TFakeWizard> wizard_;
  std::unique_ptr<TEditorPage> page_;

  TSynEdit& Edit() { return page_->Editor(); }
  // The whole text as bytes, so that NUL and invalid UTF-8 compare exactly.
  QByteArray Bytes() { return QByteArray::fromStdString(Edit().Bytes()); }
  // The texts of the dialogs of one kind shown so far ("Confirm: ", "General: ", "Message: ").
  QStringList Asked(const QString& kind) {
    // Each entry carries its kind in front; removing kind.size() characters leaves the dialog's
    // own text, e.g. "General: Cannot open file..." gives "Cannot open file...".
    QStringList texts = dialogs_->Entries(kind);
    for (QString& text : texts) text.remove(0, kind.size());
    return texts;
  }
  // Shows nothing, "Modified" or "Saved" in these tests.
  QString Status() { return page_->findChild<QLabel*>("EditorStatus")->text(); }
  QLineEdit* ColourBox() { return page_->findChild<QLineEdit*>("ebHTMLColor"); }
  // Buttons are found by their object names, the names toolbarInOrder lists.
  void Click(const char* button) { page_->findChild<QToolButton*>(button)->click(); }
  std::string Data(const std::string& name) { return dir_->path() + "Data/" + name; }
  // Spelled "PictBase.html"; the Save As test answers with "pictbase.html" and is still refused,
  // so the page's check does not go by case.
  std::string BasePath() { return dir_->path() + "Templates/PictBase.html"; }
  // Opens a file through "Other HTML files...".
  void OpenOther(const std::string& path) {
    // The answer is queued before the command, since the dialog takes the next answer in line when
    // it opens.
    dialogs_->openAnswers.push_back({QString::fromStdString(path)});
    dm_->OtherHTMLfiles1->trigger();
  }
  void Type(const QString& text) {
    QTest::keyClicks(&Edit(), text);
    // Lets what the editor does after the key events run before the test looks at the text or the
    // status.
    QCoreApplication::processEvents();
  }

private slots:
  // The files are written before the page is built.
  void init() {
    dir_ = std::make_unique<test::TempDir>();
    program_ = std::make_unique<test::ProgramFolderOverride>(dir_->path());
    dir_->write("Templates/PictBase.html", kBaseTemplate);
    dir_->write("Data/gallerycell6.css", kCellSheet);
    dm_ = std::make_unique<TdmNonVis>();
    auto dialogs = std::make_unique<test::TScriptedDialogs>();
    dialogs_ = dialogs.get();
    // After the move the local pointer is empty; dialogs_ keeps the raw pointer for the test's
    // scripts and log.
    dm_->SetDialogService(std::move(dialogs));
    wizard_ = std::make_unique<TFakeWizard>();
    wizard_->galleryFile = dir_->path() + "Data/User/Holiday.pgs";
    wizard_->cellStyleSheet = Data("gallerycell6.css");
    page_ = std::make_unique<TEditorPage>(*dm_, *wizard_);
    page_->resize(600, 400);
  }

  // The layout is reset first: a test that sets the installed layout and fails before its own
  // reset would otherwise leave it for the next test.
  void cleanup() {
    OverrideLayout(std::nullopt);
    page_.reset();
    wizard_.reset();
    dm_.reset();
    program_.reset();
    dir_.reset();
  }

  // Separators are recorded as "|", every other action by the object name of its widget, so both
  // the order and the grouping are checked.
  void toolbarInOrder() {
    QStringList names;
    auto* toolbar = page_->findChild<QToolBar*>("RzToolbar1");
    QCOMPARE(toolbar->height(), 29);
    for (QAction* action : toolbar->actions())
      names << (action->isSeparator() ? QString("|") : toolbar->widgetForAction(action)->objectName());
    QCOMPARE(names, QStringList({"btnNew1", "btnOpen", "btnSave", "|", "btnCut", "btnCopy",
                                 "btnPaste", "|", "btnUndo", "btnRedo", "|", "EditorStatus", "|",
                                 "ebHTMLColor", "btnHTMLColor", "|", "btnExit"}));
    QCOMPARE(page_->findChild<QToolButton*>("btnOpen")->menu(), dm_->pmOpen);
    // The colour box starts white, and the status pane empty.
    QCOMPARE(ColourBox()->text(), QString("#FFFFFF"));
    QCOMPARE(Status(), QString());
  }

  // Editing the template switches the wizard to the editor page, hides the wizard's tabs, shows
  // the editor's tab, remembers the page to go back to and puts the file's name, lower-case, in
  // angle brackets on the wizard's status line.
  void editTemplateEntersTheEditor() {
    wizard_->active = kGalleryPage;
    wizard_->wizardTabs = true;
    page_->btnEditClick();
    QCOMPARE(wizard_->active, int(kEditorPage));
    QVERIFY(!wizard_->wizardTabs);
    QVERIFY(wizard_->editorTab);
    QCOMPARE(wizard_->returnPage, int(kGalleryPage));
    QCOMPARE(wizard_->status, QString("<pictbase.html>"));
    QCOMPARE(page_->EditorFile(), BasePath());
    QCOMPARE(Bytes(), QByteArray(kBaseTemplate));
    QVERIFY(page_->Highlighter() == THighlighter::Html);
  }

  // Two answers: the first names the base template and is refused with a message, so the dialog
  // opens again; the second, mine.html, is written.
  void saveOnBaseTemplateRefusesItsPath() {
    page_->btnEditClick();
    Type("x");
    dialogs_->saveAnswers = {QString::fromStdString(dir_->path() + "Templates/pictbase.html"),
                             QString::fromStdString(Data("mine.html"))};
    Click("btnSave");
    QCOMPARE(dialogs_->Entries("Save: ").size(), 2);
    const TFileDialogOptions& asked = dialogs_->lastSave;
    QCOMPARE(asked.defaultSuffix, QString("html"));
    // Where the template list finds it.
    QCOMPARE(asked.folder, QString::fromStdString(dir_->path() + "Templates/"));
    QCOMPARE(asked.filter, QString("HTML Document (*.htm *.html)"));
    QCOMPARE(Asked("Message: "), QStringList("You cannot overwrite pictbase.html.\nYou should save "
                                             "your changes with a\ndifferent filename."));
    QCOMPARE(test::ReadFile(BasePath()), std::string(kBaseTemplate));
    QCOMPARE(test::ReadFile(Data("mine.html")), "x" + std::string(kBaseTemplate));
    // Save As wrote a copy: the editor still edits the base template, unsaved.
    QCOMPARE(page_->EditorFile(), BasePath());
    QCOMPARE(wizard_->status, QString("<pictbase.html>"));
    QCOMPARE(Status(), QString("Modified"));
    QVERIFY(Asked("General: ").isEmpty());
  }

  // A new document stays untitled after Save As; the second Save opens the dialog again, and with
  // no answer left it is cancelled, so two Save entries are logged.
  void saveOnNewDocumentKeepsUntitled() {
    Click("btnNew1");
    QVERIFY(Asked("Confirm: ").isEmpty());
    QCOMPARE(page_->EditorFile(), std::string(kUntitled));
    QCOMPARE(wizard_->status, QString(kUntitled));
    Type("body {}");
    dialogs_->saveAnswers = {QString::fromStdString(Data("new.html"))};
    Click("btnSave");
    QCOMPARE(test::ReadFile(Data("new.html")), std::string("body {}"));
    QCOMPARE(page_->EditorFile(), std::string(kUntitled));
    QCOMPARE(Status(), QString("Modified"));
    Click("btnSave");  // the dialog again; cancelled
    QCOMPARE(dialogs_->Entries("Save: ").size(), 2);
    QCOMPARE(Status(), QString("Modified"));
  }

  // A file with a name saves in place without a dialog, by the button or by Ctrl+S, and the status
  // turns from "Modified" to "Saved".
  void saveInPlaceShowsSaved() {
    page_->btnEditCellClick();
    QCOMPARE(wizard_->status, QString("<gallerycell6.css>"));
    QVERIFY(page_->Highlighter() == THighlighter::Css);
    QCOMPARE(Status(), QString());
    Type("p");
    QCOMPARE(Status(), QString("Modified"));
    Click("btnSave");
    QVERIFY(dialogs_->Entries("Save: ").isEmpty());
    QCOMPARE(test::ReadFile(Data("gallerycell6.css")), "p" + std::string(kCellSheet));
    QCOMPARE(Status(), QString("Saved"));
    Type("q");
    QCOMPARE(Status(), QString("Modified"));
    QTest::keyClick(&Edit(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(test::ReadFile(Data("gallerycell6.css")), "pq" + std::string(kCellSheet));
    QCOMPARE(Status(), QString("Saved"));
  }

  void openDialogs() {
    // Cell styles start in the data folder; other HTML files where the dialog was last left.
    dialogs_->openAnswers = {{QString::fromStdString(Data("gallerycell6.css"))}, {}};
    dm_->PictalonCellStyles1->trigger();
    // A reference: after the second command it holds that dialog's options, so the same checks
    // show what the second dialog was given.
    const TFileDialogOptions& asked = dialogs_->lastOpen;
    QCOMPARE(asked.title, QString("Open HTML File"));
    QCOMPARE(asked.folder, QString::fromStdString(dir_->path() + "Data/"));
    QCOMPARE(asked.filter, QString("Cascading Stylesheets (*.css)"));
    QCOMPARE(wizard_->status, QString("<gallerycell6.css>"));
    QVERIFY(page_->Highlighter() == THighlighter::Css);
    dm_->OtherHTMLfiles1->trigger();  // cancelled: nothing changes
    QCOMPARE(asked.title, QString("Open HTML File"));
    QCOMPARE(asked.folder, QString::fromStdString(dir_->path() + "Data/"));
    QCOMPARE(asked.filter, QString("HTML Files (*.html *.htm)"));
    QCOMPARE(page_->EditorFile(), Data("gallerycell6.css"));
    QVERIFY(page_->Highlighter() == THighlighter::Css);
  }

  // Without the gallery's cell sheet on disk the wizard stays on its page and no editor tab is
  // shown.
  void editCellWithoutItsSheetDoesNothing() {
    wizard_->active = kGalleryPage;
    wizard_->cellStyleSheet = Data("gallerycell9.css");
    page_->btnEditCellClick();
    QCOMPARE(wizard_->active, int(kGalleryPage));
    QVERIFY(!wizard_->editorTab);
    // The wizard's status is expected to stay two blanks.
    QCOMPARE(wizard_->status, QString("  "));
  }

  void exitGoesBackToTheReturnPage_data() {
    QTest::addColumn<int>("from");
    QTest::newRow("Start page") << int(kStartPage);
    QTest::newRow("Gallery Images") << int(kGalleryPage);
  }
  void exitGoesBackToTheReturnPage() {
    QFETCH(int, from);
    wizard_->active = from;
    // Leaving from the Start page runs with the wizard's tabs hidden, from Gallery Images with
    // them shown.
    wizard_->wizardTabs = from != kStartPage;
    page_->btnEditClick();
    // Choosing the base template again inside the editor keeps the way back.
    dm_->PictalonBaseTemplate1->trigger();
    QCOMPARE(wizard_->returnPage, from);
    Click("btnExit");
    QCOMPARE(wizard_->active, from);
    QVERIFY(!wizard_->editorTab);
    QCOMPARE(wizard_->wizardTabs, from != kStartPage);
    // Back on a wizard page, both Back and Next are enabled.
    if (from != kStartPage) QVERIFY(wizard_->back && wizard_->next);
    QCOMPARE(wizard_->status, QString("Holiday.pgs"));
    QVERIFY(Asked("Confirm: ").isEmpty());
  }

  void exitAsksAboutUnsavedText() {
    page_->btnEditCellClick();
    Type("p");
    // Yes: the changes are saved, then the editor is left.
    dialogs_->confirmAnswers = {true};
    Click("btnExit");
    QCOMPARE(Asked("Confirm: "),
             QStringList("<gallerycell6.css> has changed.\nDo you want to save the changes ?"));
    QCOMPARE(test::ReadFile(Data("gallerycell6.css")), "p" + std::string(kCellSheet));
    QVERIFY(!wizard_->editorTab);
  }

  // A confirmation comes only for text that is both modified and not empty.
  void askSaveEditorChangesOnlyForModifiedText() {
    page_->AskSaveEditorChanges();  // empty, unmodified
    page_->btnEditClick();
    page_->AskSaveEditorChanges();  // loaded, unmodified
    QVERIFY(Asked("Confirm: ").isEmpty());
    Click("btnNew1");
    Type("a");
    // Deletes the typed "a": the text is empty again but still counts as modified.
    Edit().SendScintilla(QsciScintilla::SCI_DELETEBACK);  // modified, but empty
    page_->AskSaveEditorChanges();
    QVERIFY(Asked("Confirm: ").isEmpty());
    Type("b");
    // No answer is queued here, which the scripted confirm gives as No.
    page_->AskSaveEditorChanges();  // No: the text stays
    QCOMPARE(Asked("Confirm: ").size(), 1);
    QCOMPARE(Bytes(), QByteArray("b"));
  }

  void newAsksOnlyWhenModified() {
    page_->btnEditClick();
    Click("btnNew1");
    QVERIFY(Asked("Confirm: ").isEmpty());
    Type("abc");
    // No answer is queued, so the confirmation is answered No and the text discarded; the new
    // document is untitled, unmodified and highlighted as HTML.
    Click("btnNew1");  // No: discarded
    QCOMPARE(Asked("Confirm: "),
             QStringList("The current file has been modifed.\nDo you want to save your changes ?"));
    QVERIFY(Edit().IsEmpty());
    QCOMPARE(page_->EditorFile(), std::string(kUntitled));
    QCOMPARE(Status(), QString());
    QVERIFY(page_->Highlighter() == THighlighter::Html);
  }

  void ctrlTakesSelectedColourShiftAloneInsertsIt() {
    dir_->write("Data/c.html", "a #00ff80 b");
    OpenOther(Data("c.html"));
    // Columns 2 to 9 of "a #00ff80 b" select "#00ff80".
    Edit().setSelection(0, 2, 0, 9);
    // Control pressed and released alone takes the selected colour into the box.
    QTest::keyPress(&Edit(), Qt::Key_Control);
    QTest::keyRelease(&Edit(), Qt::Key_Control);
    QCOMPARE(ColourBox()->text(), QString("#00ff80"));
    QCOMPARE(ColourBox()->palette().color(QPalette::Base), QColor(0, 255, 128));
    // The box's text colour is each channel subtracted from 255: (0, 255, 128) gives (255, 0,
    // 127).
    QCOMPARE(ColourBox()->palette().color(QPalette::Text), QColor(255, 0, 127));

    // Shift pressed and released alone replaces the selection with the box's text.
    Edit().setSelection(0, 10, 0, 11);  // "b"
    QTest::keyPress(&Edit(), Qt::Key_Shift);
    QTest::keyRelease(&Edit(), Qt::Key_Shift);
    QCOMPARE(Bytes(), QByteArray("a #00ff80 #00ff80"));
    Edit().undo();  // one step takes it all back
    QCOMPARE(Bytes(), QByteArray("a #00ff80 b"));

    // Shift held for capitals types as usual.
    Edit().setCursorPosition(0, 11);
    // Shift with another key between press and release is an ordinary capital, not the insert.
    QTest::keyPress(&Edit(), Qt::Key_Shift);
    QTest::keyClick(&Edit(), 'H', Qt::ShiftModifier);
    QTest::keyRelease(&Edit(), Qt::Key_Shift, Qt::ShiftModifier);
    Type("ello");
    QCOMPARE(Bytes(), QByteArray("a #00ff80 bHello"));
    QVERIFY(Asked("General: ").isEmpty());
  }

  // Only "#" followed by six characters counts: the first row has five after the hash, the second
  // seven, the third no hash.
  void colourBoxIgnoresOtherSelections_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("6 characters") << "#00ff8";
    QTest::newRow("8 characters") << "#00ff80a";
    QTest::newRow("no hash") << "x00ff80";
  }
  void colourBoxIgnoresOtherSelections() {
    QFETCH(QString, text);
    dir_->write("Data/c.html", text.toStdString());
    OpenOther(Data("c.html"));
    Edit().selectAll();
    // keyClick is press then release, the same Control gesture as above; the box keeps its white
    // default.
    QTest::keyClick(&Edit(), Qt::Key_Control);
    QCOMPARE(ColourBox()->text(), QString("#FFFFFF"));
    QCOMPARE(ColourBox()->palette().color(QPalette::Base), QColor(Qt::white));
  }

  // Right in shape but not hexadecimal: the box takes the text, keeps a white background, and a
  // message names the value.
  void colourTextThatIsNoColour() {
    dir_->write("Data/c.html", "#zzzzzz");
    OpenOther(Data("c.html"));
    Edit().selectAll();
    QTest::keyClick(&Edit(), Qt::Key_Control);
    QCOMPARE(ColourBox()->text(), QString("#zzzzzz"));
    QCOMPARE(ColourBox()->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(Asked("General: "), QStringList("'#zzzzzz' is not a valid colour value."));
  }

  void colourDialogSetsTheBox() {
    // The box shows the chosen colour in upper-case hex, and its text colour is 255 minus each
    // channel: 0x12, 0xAB, 0x40 give 0xED, 0x54, 0xBF.
    dialogs_->colourAnswers = {QColor(0x12, 0xab, 0x40)};
    Type("x");
    Click("btnHTMLColor");
    QCOMPARE(ColourBox()->text(), QString("#12AB40"));
    QCOMPARE(ColourBox()->palette().color(QPalette::Text), QColor(0xed, 0x54, 0xbf));
    QCOMPARE(Bytes(), QByteArray("x"));  // the text is not touched
    Click("btnHTMLColor");                        // cancelled
    QCOMPARE(ColourBox()->text(), QString("#12AB40"));
    QTest::mouseDClick(ColourBox(), Qt::LeftButton);  // the box opens the dialog too
    // The double click opened the dialog a third time; the log counts every dialog shown, answered
    // or not.
    QCOMPARE(dialogs_->Entries("Colour").size(), 3);
  }

  void highlightColours_data() {
    QTest::addColumn<bool>("css");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("colour");  // #RRGGBB
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    const QString html = "<p class=\"x\">Hi &amp; <!-- c --><zz></p>";
    QTest::newRow("html tag") << false << html << "p " << 0xFF0000 << false << false;
    QTest::newRow("html attribute") << false << html << "class" << 0x0000FF << false << false;
    QTest::newRow("html value") << false << html << "\"x\"" << 0x0000A0 << false << false;
    QTest::newRow("html text") << false << html << "Hi" << 0x008000 << true << false;
    QTest::newRow("html entity") << false << html << "&amp;" << 0x800000 << false << false;
    QTest::newRow("html comment") << false << html << "<!--" << 0x000080 << true << false;
    QTest::newRow("html unknown tag") << false << html << "zz" << 0x000000 << false << false;
    const QString css = "/* c */ p { color: 12px; content: \"s\"; }";
    QTest::newRow("css comment") << true << css << "/*" << 0x000080 << true << true;
    QTest::newRow("css property") << true << css << "color" << 0xFF0000 << false << false;
    QTest::newRow("css symbol") << true << css << "{" << 0xFF00FF << true << false;
    QTest::newRow("css string") << true << css << "\"s\"" << 0x008000 << true << false;
    QTest::newRow("css selector") << true << css << "p " << 0x000000 << false << false;
  }
  void highlightColours() {
    QFETCH(bool, css);
    QFETCH(QString, text);
    QFETCH(QString, token);
    QFETCH(int, colour);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    std::string path = Data(css ? "h.css" : "h.html");
    dir_->write(css ? "Data/h.css" : "Data/h.html", text.toStdString());
    dialogs_->openAnswers.push_back({QString::fromStdString(path)});
    (css ? dm_->PictalonCellStyles1 : dm_->OtherHTMLfiles1)->trigger();
    TSynEdit& edit = Edit();
    // Styles the whole document now, from position 0 to the end, so the styles can be read without
    // painting.
    edit.SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
    // The first place the token appears; "p " with its blank picks the tag or selector, not a "p"
    // elsewhere in the text.
    unsigned long at = text.indexOf(token);
    int style = edit.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, at);
    long bgr = edit.SendScintilla(QsciScintilla::SCI_STYLEGETFORE, static_cast<unsigned long>(style));
    // Scintilla keeps colours as 0xBBGGRR; swapping the red and blue bytes gives #RRGGBB, e.g.
    // 0x0000FF becomes 0xFF0000.
    int rgb = int((bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF));
    // Compared as hexadecimal text, so a failure shows the colours as the table writes them.
    QCOMPARE(QString::number(rgb, 16), QString::number(colour, 16));
    // QScintilla hands Scintilla the font's own weight, negated.
    long weight = edit.SendScintilla(QsciScintilla::SCI_STYLEGETWEIGHT, static_cast<unsigned long>(style));
    QCOMPARE(std::abs(weight) >= QFont::DemiBold, bold);
    QCOMPARE(edit.SendScintilla(QsciScintilla::SCI_STYLEGETITALIC, static_cast<unsigned long>(style)) != 0, italic);
    long back = edit.SendScintilla(QsciScintilla::SCI_STYLEGETBACK, static_cast<unsigned long>(style));
    // Every style is checked for a white background.
    QCOMPARE(back, 0xFFFFFFL);
  }

  // Whatever bytes a file holds come back unchanged when it is saved again.
  void filesOfAnyBytesSurviveASave_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The length is given so that the NUL stays in; without it the array would end at "a".
    QTest::newRow("NUL") << QByteArray("a\0b\r\nc", 6);
    QTest::newRow("invalid UTF-8") << QByteArray("<p>\xff\xfe\xc3</p>\r\n\xe2\x82");
    QTest::newRow("CR line ends") << QByteArray("one\rtwo\r\rthree");
    QTest::newRow("UTF-8") << QByteArray("<p>caf\xc3\xa9</p>\n");
    // A line of 10 MiB with no line end.
    QTest::newRow("10 MB single line") << QByteArray(10 * 1024 * 1024, 'x');
  }
  void filesOfAnyBytesSurviveASave() {
    QFETCH(QByteArray, bytes);
    // Built with the array's size so that a NUL inside is kept.
    std::string original(bytes.constData(), bytes.size());
    dir_->write("Data/any.html", original);
    OpenOther(Data("any.html"));
    // Everything was loaded: the editor's bytes are as long as the file.
    QCOMPARE(Edit().Bytes().size(), original.size());
    Click("btnSave");
    QVERIFY(test::ReadFile(Data("any.html")) == original);
    // An edit that does not scroll: a caret at the end of a 10 MB line would lay it all out.
    Edit().SendScintilla(QsciScintilla::SCI_INSERTTEXT, 0UL, "Z");
    Click("btnSave");
    QVERIFY(test::ReadFile(Data("any.html")) == "Z" + original);
    QVERIFY(Asked("General: ").isEmpty());
  }

  // The base template is deleted after the cell sheet is open; choosing it then shows one "Cannot
  // open file" message and leaves the sheet, its name and its highlighting as they were.
  void missingBaseTemplateChangesNothing() {
    page_->btnEditCellClick();
    ::unlink(BasePath().c_str());
    dm_->PictalonBaseTemplate1->trigger();
    QCOMPARE(Asked("General: ").size(), 1);
    QVERIFY(Asked("General: ")[0].startsWith("Cannot open file"));
    QCOMPARE(page_->EditorFile(), Data("gallerycell6.css"));
    QCOMPARE(wizard_->status, QString("<gallerycell6.css>"));
    QVERIFY(page_->Highlighter() == THighlighter::Css);

    // From the Start page the wizard stays where it was.
    Click("btnExit");
    page_->findChild<QObject*>("EditorPage");
    // Cleared so that the count below is the second command's alone.
    dialogs_->log.clear();
    dm_->PictalonBaseTemplate1->trigger();
    QCOMPARE(Asked("General: ").size(), 1);
    QCOMPARE(wizard_->active, int(kStartPage));
    QVERIFY(!wizard_->editorTab);
  }

  void unreadableFileChangesNothing() {
    page_->btnEditClick();
    // A folder in place of a file cannot be read: one message, and the base template stays open
    // unchanged.
    dialogs_->openAnswers.push_back({QString::fromStdString(dir_->path() + "Data")});  // a folder
    dm_->OtherHTMLfiles1->trigger();
    QCOMPARE(Asked("General: ").size(), 1);
    QCOMPARE(page_->EditorFile(), BasePath());
    QCOMPARE(wizard_->status, QString("<pictbase.html>"));
    QCOMPARE(Bytes(), QByteArray(kBaseTemplate));
  }

  // Two ways for a save to fail: a file without write permission, or a write hook that refuses
  // every write.
  void writeFailuresLeaveTheFile_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("read-only file") << true;
    QTest::newRow("failing write") << false;
  }
  void writeFailuresLeaveTheFile() {
    QFETCH(bool, readOnly);
    page_->btnEditCellClick();
    Type("p");
    if (readOnly)
      ::chmod(Data("gallerycell6.css").c_str(), 0444);
    else
      SetWriteFaultHook([](const std::string&, std::size_t) { return false; });
    Click("btnSave");
    // The hook is cleared at once so later writes go through.
    SetWriteFaultHook({});
    QCOMPARE(Asked("General: ").size(), 1);
    QVERIFY(Asked("General: ")[0].startsWith("Cannot write file"));
    QCOMPARE(test::ReadFile(Data("gallerycell6.css")), std::string(kCellSheet));
    QCOMPARE(Status(), QString("Modified"));
    QCOMPARE(wizard_->status, QString("<gallerycell6.css>"));
    // Exit asks, the save fails again: the editor stays open with its text.
    dialogs_->confirmAnswers = {true};
    if (!readOnly) SetWriteFaultHook([](const std::string&, std::size_t) { return false; });
    Click("btnExit");
    SetWriteFaultHook({});
    // The second failure adds a second message, and the editor stays open with the typed "p" in
    // front of the sheet.
    QCOMPARE(Asked("General: ").size(), 2);
    QVERIFY(wizard_->editorTab);
    QCOMPARE(Bytes(), "p" + QByteArray(kCellSheet));
  }

  // The editor writes through a link as every other writer does: the link stays.
  void saveThroughALinkKeepsTheLink() {
    // The sheet lives outside Data/, reached through a link in Data/; after the save the link is
    // still a link and the change is in its target.
    std::string target = dir_->write("synced/mine.css", kCellSheet);
    std::string link = dir_->path() + "Data/mine.css";
    std::filesystem::create_symlink(target, link);
    dialogs_->openAnswers.push_back({QString::fromStdString(link)});
    dm_->PictalonCellStyles1->trigger();
    Type("p");
    Click("btnSave");
    QVERIFY(Asked("General: ").isEmpty());
    QVERIFY(std::filesystem::is_symlink(link));
    QCOMPARE(test::ReadFile(target), "p" + std::string(kCellSheet));
  }

  // An installed copy: the shipped files are read-only and shared, so the editor opens and saves
  // in the user's own folders, and a shipped sheet's changes become the user's copy of it.
  void installedCopySavesTheUsersOwnCopy() {
    // The user's own folder, under the temporary XDG_DATA_HOME.
    const std::string own = dir_->path() + "xdg/pictalon/";
    // Kept to restore at the end: when it was unset it is unset again rather than set to empty.
    QByteArray xdgBefore = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir_->path() + "xdg"));
    // Installed layout with the shipped sheet read-only, so a save in place could not write it.
    OverrideLayout(TLayout::Installed);
    ::chmod(Data("gallerycell6.css").c_str(), 0444);

    page_->btnEditCellClick();
    Type("p");
    Click("btnSave");
    QVERIFY(Asked("General: ").isEmpty());
    // The shipped sheet is unchanged; the change went to the user's copy, which the editor now has
    // open.
    QCOMPARE(test::ReadFile(Data("gallerycell6.css")), std::string(kCellSheet));
    QCOMPARE(test::ReadFile(own + "Data/gallerycell6.css"), "p" + std::string(kCellSheet));
    QCOMPARE(page_->EditorFile(), own + "Data/gallerycell6.css");
    QCOMPARE(wizard_->status, QString::fromStdString("<gallerycell6.css> saved as your own copy in " + own + "Data/"));
    QCOMPARE(Status(), QString("Saved"));
    // From now on the user's copy is the one edited and saved.
    Type("q");
    Click("btnSave");
    QCOMPARE(test::ReadFile(own + "Data/gallerycell6.css"), "pq" + std::string(kCellSheet));

    // Opening and Save As start in the user's folders.
    dm_->PictalonCellStyles1->trigger();  // cancelled
    QCOMPARE(dialogs_->lastOpen.folder, QString::fromStdString(own + "Data/"));
    // The base template cannot be saved over, so Save opens Save As, starting in the user's
    // Templates folder, and Mine.html gets the template unchanged.
    page_->btnEditClick();
    dialogs_->saveAnswers = {QString::fromStdString(own + "Templates/Mine.html")};
    Click("btnSave");
    QCOMPARE(dialogs_->lastSave.folder, QString::fromStdString(own + "Templates/"));
    QCOMPARE(test::ReadFile(own + "Templates/Mine.html"), std::string(kBaseTemplate));
    dm_->OtherHTMLfiles1->trigger();  // cancelled
    QCOMPARE(dialogs_->lastOpen.folder, QString::fromStdString(own + "Templates/"));

    // Undone here and again in cleanup(), so an early failure leaves no installed layout behind.
    OverrideLayout(std::nullopt);
    if (xdgBefore.isNull())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", xdgBefore);
  }

  void editingAbilities() {
    Click("btnNew1");
    // Trailing blanks of a line go once the caret leaves it; the new line is indented.
    Type("  abc   ");
    // Return drops the three trailing blanks and starts the new line with the two blanks of the
    // line above, with a CRLF line end.
    QTest::keyClick(&Edit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(Bytes(), QByteArray("  abc\r\n  "));
    // The trim and the new line go back together in one undo.
    Edit().undo();  // one step gives the line back as typed
    QCOMPARE(Bytes(), QByteArray("  abc   "));
    // Smart tab: under the next word of the line above; tabs become blanks.
    Click("btnNew1");
    Type("int  value");
    QTest::keyClick(&Edit(), Qt::Key_Return);
    Edit().SendScintilla(QsciScintilla::SCI_HOME);
    // Tab at column 0 moves under "value", the next word of the line above, which starts at column
    // 5: five blanks, then "x".
    QTest::keyClick(&Edit(), Qt::Key_Tab);
    Type("x");
    QCOMPARE(Bytes(), QByteArray("int  value\r\n     x"));
    // Another Tab inserts blanks too, never a tab character.
    QTest::keyClick(&Edit(), Qt::Key_Tab);
    QVERIFY(Edit().Bytes().find('\t') == std::string::npos);
    // Lines loaded with trailing blanks keep them while not edited.
    dir_->write("Data/t.html", "a  \r\nb  \r\n");
    OpenOther(Data("t.html"));
    // Moving off a line without editing it leaves its trailing blanks in place.
    QTest::keyClick(&Edit(), Qt::Key_Down);
    QCoreApplication::processEvents();
    QCOMPARE(Bytes(), QByteArray("a  \r\nb  \r\n"));
  }
};

// The project's own main, which returns only once no other thread of the process is left.
PICTALON_QTEST_MAIN(EditorPageTest)
#include "EditorPageTest.moc"
