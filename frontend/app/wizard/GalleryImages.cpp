// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "GalleryImages.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "Error.h"
#include "Helpers.h"
#include "MediaFiles.h"
#include "NonVis.h"
#include "PhotoMetadata.h"
#include "Platform.h"
#include "TextUtil.h"
#include "WorkingFiles.h"

namespace pictalon {

namespace {

// The wait cursor while a long list is made.
struct TWaitCursor {
  // While an object of this type lives, the application shows the wait cursor. The destructor
  // restores the earlier cursor, so it comes back even if the listing throws. Copying is deleted
  // so that no second object restores the cursor a second time.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

// Builds the cell style group and the images group, then wires each control. Most handlers run
// through Guarded with the data module. The edit and review buttons go straight to the page's own
// signals for others to handle.
TGalleryImagesPage::TGalleryImagesPage(TdmNonVis& dm, QWidget* parent) : QWidget(parent), dm_(dm) {
  setObjectName("tsGallery");

  // Cell style.
  auto* styleGroup = new QGroupBox(tr("Select Gallery Cell Style:"));
  btnViewSampler = new QPushButton(tr("Cell Sampler..."));
  btnViewSampler->setObjectName("btnViewSampler");
  btnViewSampler->setFixedWidth(174);
  cbGallCell = new QComboBox;
  cbGallCell->setObjectName("cbGallCell");
  cbGallCell->setFixedWidth(174);
  btnEditCell = new QPushButton(tr("Edit cell stylesheet..."));
  btnEditCell->setObjectName("btnEditCell");
  btnEditCell->setFixedWidth(174);
  imgCell = new TPictureBox(nullptr, true);
  imgCell->setObjectName("imgCell");
  imgCell->setFrameShape(QFrame::Box);
  imgCell->setFixedSize(110, 120);
  // The box is named by its group, as a screen reader should announce it; its value is the style.
  cbGallCell->setAccessibleName(SpokenCaption(styleGroup->title()));
  auto* styleButtons = new QVBoxLayout;
  styleButtons->addWidget(btnViewSampler);
  styleButtons->addWidget(cbGallCell);
  styleButtons->addWidget(btnEditCell);
  styleButtons->addStretch();
  auto* styleLayout = new QHBoxLayout(styleGroup);
  styleLayout->addLayout(styleButtons);
  styleLayout->addStretch();
  styleLayout->addWidget(imgCell);

  // Images.
  auto* imageGroup = new QGroupBox(tr("Select Images for Gallery:"));
  ebImgFolder = new QLineEdit;
  ebImgFolder->setObjectName("ebImgFolder");
  ebImgFolder->setFixedWidth(330);
  // Two actions sit inside the folder box. The first picks a whole folder and the second picks
  // single files, and both leave their result in this same box.
  ebImgFolderButton = AddFieldButton(ebImgFolder, style()->standardIcon(QStyle::SP_DirOpenIcon),
                                     tr("Select image folder...."), "ebImgFolderButton");
  ebImgFolderAltBtn = AddFieldButton(ebImgFolder,
                                     style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                     tr("Select image files...."), "ebImgFolderAltBtn");
  btnReview = new QPushButton(tr("Review Images..."));
  btnReview->setObjectName("btnReview");
  btnReview->setFixedWidth(133);
  // Review stays off until ImageListChanged finds at least one image.
  btnReview->setEnabled(false);
  pnlImgStatus = new QLabel;
  pnlImgStatus->setObjectName("pnlImgStatus");
  pnlImgStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnlImgStatus->setFixedSize(330, 18);
  ebURL = new QLineEdit;
  ebURL->setObjectName("ebURL");
  ebURL->setFixedWidth(330);
  cbFNameAsCaption = new QCheckBox(tr("Use filename for caption"));
  cbFNameAsCaption->setObjectName("cbFNameAsCaption");
  cbFNameAsCaption->setChecked(true);
  cbPhotoCaptions = new QCheckBox(tr("Use the photos' own titles"));
  cbPhotoCaptions->setObjectName("cbPhotoCaptions");
  cbPhotoCaptions->setToolTip(tr("A photo whose title you have not typed is captioned with the title "
                                 "stored in the photo by your photo manager or camera"));
  cbOrder = new QComboBox;
  cbOrder->setObjectName("cbOrder");
  // The item order matters: Order() and Load map index 1 to by-date and every other index to
  // by-name.
  cbOrder->addItem(tr("by file name"));
  cbOrder->addItem(tr("by time taken"));
  cbAlbums = new QCheckBox(tr("Include sub-folders as albums"));
  cbAlbums->setObjectName("cbAlbums");
  cbAlbums->setToolTip(tr("Every folder below the images folder that holds photos becomes an album "
                          "with pages of its own"));
  cbHeicAndVideo = new QCheckBox(tr("Include HEIC photos and videos"));
  cbHeicAndVideo->setObjectName("cbHeicAndVideo");
  cbHeicAndVideo->setToolTip(tr("Phone photos (.heic, .heif) and video clips (.mp4, .mov, .m4v) join "
                                "the JPEG images when the images are copied to the output folder"));
  lblListingNote = new QLabel;
  lblListingNote->setObjectName("lblListingNote");
  lblListingNote->setWordWrap(true);
  lblListingNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblListingNote->setForegroundRole(QPalette::Dark);
  // Room for its longest text, so that the page keeps its size whatever it says.
  lblListingNote->setMinimumHeight(3 * lblListingNote->fontMetrics().lineSpacing());

  auto* imageLayout = new QGridLayout(imageGroup);
  imageLayout->addWidget(FieldLabel(tr("Images Folder:"), ebImgFolder), 0, 0);
  imageLayout->addWidget(ebImgFolder, 1, 0);
  imageLayout->addWidget(btnReview, 1, 1);
  imageLayout->addWidget(pnlImgStatus, 2, 0);
  imageLayout->addWidget(FieldLabel(tr("Images URL:"), ebURL), 3, 0);
  imageLayout->addWidget(ebURL, 4, 0);
  imageLayout->addWidget(cbFNameAsCaption, 4, 1);
  auto* orderRow = new QHBoxLayout;
  orderRow->addWidget(FieldLabel(tr("Order:"), cbOrder));
  orderRow->addWidget(cbOrder);
  orderRow->addStretch(1);
  imageLayout->addLayout(orderRow, 5, 0);
  imageLayout->addWidget(cbPhotoCaptions, 5, 1);
  imageLayout->addWidget(cbAlbums, 6, 0);
  imageLayout->addWidget(cbHeicAndVideo, 6, 1);
  // The note spans all three columns. Column 2, otherwise empty, takes the spare width so the
  // other columns keep their size.
  imageLayout->addWidget(lblListingNote, 7, 0, 1, 3);
  imageLayout->setColumnStretch(2, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(styleGroup);
  layout->addWidget(imageGroup);
  layout->addStretch();

  // activated fires only for the user's own choice, not for setCurrentIndex. So SelectCellStyle,
  // which calls cbGallCellChange itself, does not run it twice.
  connect(cbGallCell, qOverload<int>(&QComboBox::activated), this,
          Guarded(dm_, this, &TGalleryImagesPage::cbGallCellChange));
  connect(btnViewSampler, &QPushButton::clicked, this,
          Guarded(dm_, this, &TGalleryImagesPage::btnViewSamplerClick));
  connect(ebImgFolderButton, &QAction::triggered, this,
          Guarded(dm_, this, &TGalleryImagesPage::ebImgFolderButtonClick));
  connect(ebImgFolderAltBtn, &QAction::triggered, this,
          Guarded(dm_, this, &TGalleryImagesPage::ebImgFolderAltBtnClick));
  connect(btnEditCell, &QPushButton::clicked, this, &TGalleryImagesPage::editCellStyleRequested);
  connect(btnReview, &QPushButton::clicked, this, &TGalleryImagesPage::reviewRequested);
  connect(cbOrder, qOverload<int>(&QComboBox::activated), this,
          Guarded(dm_, this, &TGalleryImagesPage::cbOrderChange));
  // Both boxes change what is listed, so a click on either one rebuilds the list through the same
  // handler.
  for (QCheckBox* box : {cbAlbums, cbHeicAndVideo})
    connect(box, &QCheckBox::clicked, this, Guarded(dm_, this, &TGalleryImagesPage::cbListingClick));
  // A line edit has no focus-out signal of its own, so eventFilter watches the URL box and
  // completes the address when focus leaves it.
  ebURL->installEventFilter(this);
}

bool TGalleryImagesPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ebURL && event->type() == QEvent::FocusOut)
    RunGuarded(dm_, this, [this] { ebURLExit(); });
  return QWidget::eventFilter(watched, event);
}

void TGalleryImagesPage::Load(const GallerySettings& s, const TGalleryTail& tail,
                              std::vector<TMessage>& problems) {
  // A failure to find or show the cell style is caught and reported in problems, so the rest of
  // the gallery still loads.
  try {
    SelectCellStyle(CellStyleNameOfFile(ExtractFileName(s.CellStyleSheet.get())));
  } catch (const std::exception& e) {
    problems.push_back(MessageOf(e));
  }
  // The check boxes, the order and others_/othersTail_ must be set before LoadImageFolder, because
  // its Relist reads them through Listing() and Order(). Set afterwards, the list would be made
  // with the previous gallery's choices.
  cbPhotoCaptions->setChecked(tail.PhotoCaptions);
  cbOrder->setCurrentIndex(tail.Order == TImageOrder::ByDate ? 1 : 0);
  cbAlbums->setChecked(tail.Albums);
  cbHeicAndVideo->setChecked(tail.HeicAndVideo);
  others_ = s;
  othersTail_ = tail;
  LoadImageFolder(s.ImageFolder.get());
  ebURL->setText(QString::fromStdString(s.ImageURL.get()));
  // Pairs the stored URL with the text shown, so Save takes the box's text back through url_.
  url_.Load(s.ImageURL.get(), ebURL->text());
  cbFNameAsCaption->setChecked(s.FileNameAsCaption.get());
}

void TGalleryImagesPage::Save(GallerySettings& s, TGalleryTail& tail) const {
  tail.PhotoCaptions = cbPhotoCaptions->isChecked();
  tail.Order = Order();
  tail.Albums = cbAlbums->isChecked();
  tail.HeicAndVideo = cbHeicAndVideo->isChecked();
  // Stores the sheet last taken by cbGallCellChange. When Load found no match, this is still the
  // one chosen before.
  s.CellStyleSheet.set(cellStyleSheet_);
  s.ImageFolder.set(ImageFolder());
  s.ImageURL.set(url_.Save(ebURL->text()));
  s.FileNameAsCaption.set(cbFNameAsCaption->isChecked());
}

void TGalleryImagesPage::SetCellStyles(const std::vector<std::string>& names, std::size_t shipped) {
  for (const std::string& name : names) cbGallCell->addItem(QString::fromStdString(name));
  // Items at this index or later are the user's own styles, which get no preview. For example,
  // with 5 shipped styles out of 7 names, indexes 5 and 6 show none.
  shippedStyles_ = int(shipped);
}

void TGalleryImagesPage::SelectCellStyle(const std::string& name) {
  // Qt::MatchFixedString matches the whole text and ignores letter case. An empty name skips the
  // search and clears the selection with index -1.
  int index = name.empty() ? -1 : cbGallCell->findText(QString::fromStdString(name), Qt::MatchFixedString);
  cbGallCell->setCurrentIndex(index);
  // The handler is called directly because setCurrentIndex does not emit activated.
  if (index >= 0) cbGallCellChange(index);
}

void TGalleryImagesPage::cbGallCellChange(int index) {
  // The style is taken first: it stands even when its preview cannot be shown.
  cellStyleSheet_ = CellStyleFileOfName(cbGallCell->itemText(index).toStdString());
  // The user's own styles, listed after the shipped ones, come without a preview.
  if (index >= shippedStyles_) imgCell->Clear();
  else if (index >= 0) imgCell->LoadFromFile(CellPreviewPath(index + 1));
}

void TGalleryImagesPage::btnViewSamplerClick() {
  QString sampler = QString::fromStdString(GetProgramFolder() + "Cell Sampler/index.html");
  // OpenDocument reports whether it succeeded; only a failure leads to the error box.
  if (dm_.Dialogs().OpenDocument(sampler)) return;
  dm_.Dialogs().ErrorBox(
      this,
      tr("Pictalon could not open the Cell Sampler in your\n"
         "web browser.  This could either be because you\n"
         "do not have a browser installed or because your\n"
         "browser is not associated with files of type .htm\n"
         "or .html.\n"
         "If you do not have a browser installed then you will\n"
         "not be able to use Pictalon properly.  If you have a\n"
         "browser, check that it is the default browser and that\n"
         "it is associated with html files."));
}

void TGalleryImagesPage::SetImageFolderPrompt(bool prompt) {
  QPalette palette = ebImgFolder->palette();
  // The prompt is drawn in the palette's Dark colour and a real folder in the normal Text colour.
  // The colour is set on every call so that leaving the prompt undoes the grey.
  palette.setColor(QPalette::Text, QApplication::palette().color(prompt ? QPalette::Dark : QPalette::Text));
  ebImgFolder->setPalette(palette);
  // Only the prompt text is set here; for a real folder the caller sets the text.
  if (prompt) ebImgFolder->setText(tr(kImageFolderPrompt));
}

void TGalleryImagesPage::LoadImageFolder(const std::string& folder) {
  SetImageFolderPrompt(folder.empty());
  if (!folder.empty()) ebImgFolder->setText(QString::fromStdString(folder));
  // The folder is listed by its stored bytes, which need not be UTF-8.
  folder_.Load(folder, ebImgFolder->text());
  // A new folder drops any files chosen in the dialog, so Relist scans the folder again.
  chosen_.clear();
  filesChosen_ = false;
  Relist();
}

TListing TGalleryImagesPage::Listing() const {
  // Copies the other pages' tail and puts this page's two boxes over it, so the listing follows
  // the boxes before Save has stored them.
  TGalleryTail tail = othersTail_;
  tail.Albums = cbAlbums->isChecked();
  tail.HeicAndVideo = cbHeicAndVideo->isChecked();
  return ListingOf(others_, tail);
}

void TGalleryImagesPage::Relist() {
  const TListing how = Listing();
  // HEIC photos and clips are looked for whenever the box asks for them, to say when they are
  // left out.
  TListing found = how;
  found.heicAndVideo = cbHeicAndVideo->isChecked();
  // A folder is scanned from disk, while chosen files are only filtered again, so changing a box
  // never reopens the file dialog.
  if (!filesChosen_) {
    FillImageListFromFolder(ImageFolder(), listed_, found);
  } else {
    listed_.clear();
    for (const std::string& file : chosen_)
      if (ListingTakes(found, file)) listed_.push_back(file);
  }
  const auto notJpeg = [](const std::string& file) { return MediaKindOf(file) != TMediaKind::Jpeg; };
  // When Listing() turns HEIC and clips off even though the box asks for them, only JPEGs are
  // kept, and the others are counted before they are erased. For example, 10 files of which 3 are
  // HEIC give leftOut_ 3 and a list of 7. With how.heicAndVideo on, kept is end() and leftOut_ is
  // 0.
  const auto kept = how.heicAndVideo ? listed_.end() : std::remove_if(listed_.begin(), listed_.end(), notJpeg);
  leftOut_ = std::size_t(listed_.end() - kept);
  listed_.erase(kept, listed_.end());
  ImageListChanged();
}

void TGalleryImagesPage::UpdateListingControls() {
  // The albums box is disabled, not unticked, for pages that are not Modern.
  const bool modern = othersTail_.PageStyle == TPageStyle::Modern;
  cbAlbums->setEnabled(modern);
  QStringList notes;
  if (!modern) notes << tr("Albums are made for Modern pages only (\"Page style:\" on Gallery Options).");
  // %n with the count picks the plural form. With no notes at all, the join leaves the label
  // empty.
  if (leftOut_ > 0)
    notes << tr("%n HEIC photos and clips left out: the pages can show them only as copies "
                "(\"Copy images to output folder\" on Gallery Options).",
                nullptr, int(leftOut_));
  lblListingNote->setText(notes.join('\n'));
}

void TGalleryImagesPage::FollowOtherPages(const GallerySettings& s, const TGalleryTail& tail) {
  // Comparing the listing before and after spares a rebuild, which may scan the disk, when nothing
  // that shapes the list has changed. The notes are still refreshed, since the page style alone
  // can change them. For example, a new output folder while albums are off returns here.
  const TListing before = Listing();
  others_ = s;
  othersTail_ = tail;
  const TListing after = Listing();
  // The output folder matters only to albums: it is never listed as one.
  if (before.albums == after.albums && before.heicAndVideo == after.heicAndVideo &&
      (!after.albums || before.outputFolder == after.outputFolder))
    return UpdateListingControls();
  const TWaitCursor busy;
  Relist();
}

void TGalleryImagesPage::cbListingClick() {
  const TWaitCursor busy;
  Relist();
}

std::string TGalleryImagesPage::ImageFolder() const {
  QString text = ebImgFolder->text();
  // The prompt is translated text, so it is compared through tr() just as SetImageFolderPrompt
  // sets it.
  return text == tr(kImageFolderPrompt) ? std::string() : folder_.Save(text);
}

TImageOrder TGalleryImagesPage::Order() const {
  return cbOrder->currentIndex() == 1 ? TImageOrder::ByDate : TImageOrder::ByName;
}

void TGalleryImagesPage::ImageListChanged() {
  // imageList_ is the sorted copy. listed_ keeps the listing order, so a new order can be applied
  // without listing again.
  imageList_ = listed_;
  OrderImageList(imageList_, Order());
  // Bumped on each rebuild, so anyone holding an earlier list can tell it is out of date.
  ++imageListVersion_;
  const std::size_t n = imageList_.size();
  const TListing how = Listing();
  const bool jpegOnly = std::all_of(imageList_.begin(), imageList_.end(),
                                    [](const std::string& file) { return MediaKindOf(file) == TMediaKind::Jpeg; });
  // The empty message names what was looked for. With some items, the JPG wording is used only
  // when every item is a JPEG.
  QString status = n == 0 ? (how.heicAndVideo ? tr("No photos or clips found/selected") : tr("No JPG images found/selected"))
                   : jpegOnly ? tr("%n JPG images selected", nullptr, int(n))
                              : tr("%n photos and clips selected", nullptr, int(n));
  // The root is no album of its own: the albums are the folders below it.
  const std::size_t albums = n > 0 && how.albums ? AlbumTree(ImageFolder(), imageList_).size() - 1 : 0;
  // The count status goes in as %1, giving, for example, "12 JPG images selected in 2 albums".
  if (albums > 0) status = tr("%1 in %n albums", nullptr, int(albums)).arg(status);
  pnlImgStatus->setText(status);
  pnlImgStatus->setToolTip(status);
  UpdateListingControls();
  btnReview->setEnabled(n > 0);
  emit imageListChanged();
}

void TGalleryImagesPage::ebImgFolderButtonClick() {
  QString current = ebImgFolder->text();
  // The dialog starts in the shown folder only if it exists. The prompt or a path that no longer
  // exists starts it with no folder.
  QString start = DirectoryExists(current.toStdString()) ? current : QString();
  QString folder = dm_.Dialogs().ChooseFolder(this, start);
  if (!folder.isEmpty()) LoadImageFolder(folder.toStdString());
}

void TGalleryImagesPage::ebImgFolderAltBtnClick() {
  TFileDialogOptions options;
  options.title = tr("Select Image Files");
  options.filter = cbHeicAndVideo->isChecked()
                       ? tr("Photos and Videos (*.jpg *.JPG *.heic *.HEIC *.heif *.HEIF *.mp4 *.MP4 "
                            "*.mov *.MOV *.m4v *.M4V)")
                       : tr("JPG Images (*.jpg)");
  options.defaultSuffix = "jpg";
  QString current = ebImgFolder->text();
  if (DirectoryExists(current.toStdString())) options.folder = current;
  QStringList files = dm_.Dialogs().OpenFiles(this, options, true);
  // Cancelling leaves the list and the box as they were.
  if (files.isEmpty()) return;
  chosen_.clear();
  SetImageFolderPrompt(false);
  // The box shows the folder of the first chosen file.
  ebImgFolder->setText(QString::fromStdString(ExtractFilePath(files.front().toStdString())));
  for (const QString& file : files)
    if (FitsImageList(file.toStdString())) chosen_.push_back(file.toStdString());
  filesChosen_ = true;
  Relist();
}

void TGalleryImagesPage::cbOrderChange(int) {
  // The review window and Generate follow the list in its new order.
  const TWaitCursor busy;
  // Only the order changed, so the listed files are sorted again without a new scan.
  ImageListChanged();
}

void TGalleryImagesPage::ebURLExit() {
  QString text = ebURL->text();
  if (text.size() > 7 && !text.startsWith("http://")) ebURL->setText("http://" + text);
}

}  // namespace pictalon
