/*
 * Fills a settings page from the stored export options and writes the user's choices back as one
 * new set. The stored format is a set of bits that holds file type, layout and illustrations
 * together; the constructor spreads them over radio groups and a check box, and Apply packs them
 * again. In between, the choices live in the buttons alone, so the settings stay as they were
 * until Apply runs. When the packed format differs from the former one, Apply also has the
 * export-writer owner set its export file anew.
 */
#include "ui/settings/export_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/export/export_writer_owner.h"
#include "core/settings/settings.h"
#include "ui/common/control_id.h"

namespace quendalrix::ui {

namespace {

// Works for a button class whose constructor takes a text and a parent. The parent owns the
// button, so the page can keep plain pointers without deleting them.
template <typename Button>
Button* Make(QWidget* parent, const QString& text, const char* name, int id) {
  auto* button = new Button(text, parent);
  button->setObjectName(name);
  SetControlId(button, id);
  return button;
}

// A group box holding the radio buttons as one exclusive group.
QGroupBox* RadioGroup(QWidget* parent, const QString& title, std::initializer_list<QRadioButton*> buttons) {
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (QRadioButton* button : buttons) {
    // The buttons were made as children of the page, before any box existed. Moving them here lets
    // the box own them, and hide them when it is hidden.
    button->setParent(box);
    // A QButtonGroup is exclusive by default: checking one button unchecks the others. The page
    // relies on this when it checks several buttons in a row and the last one is to win.
    group->addButton(button);
    layout->addWidget(button);
  }
  return box;
}

// RTF is stored as 4 or 5, both meaning the multiline layout: the same format for the export file.
int SameLayoutBits(int format) { return (format & kFormatRtf) != 0 ? format | kFormatMultiline : format; }

}  // namespace

ExportPage::ExportPage(QWidget* parent, Settings& settings, ExportWriterOwner* exportOwner)
    : SettingsPage(parent),
      settings_(settings),
      exportOwner_(exportOwner),
      largestOnly_(Make<QRadioButton>(this, tr("Export only &Largest User data"), "largestOnly", 102)),
      smallestOnly_(Make<QRadioButton>(this, tr("Export only &Smallest User data"), "smallestOnly", 109)),
      both_(Make<QRadioButton>(this, tr("Export &Both"), "exportBoth", 110)),
      adjustments_(Make<QCheckBox>(this, tr("Include &Adjustment details"), "includeAdjustments", 101)),
      illustrations_(
          Make<QCheckBox>(this, tr("Include associated &illustrations"), "includeIllustrations", 114)),
      rtf_(Make<QRadioButton>(this, tr("&Wordprocessor format (.RTF)"), "rtfFormat", 103)),
      txt_(Make<QRadioButton>(this, tr("&Tab-delimited text, no pictures (.TXT)"), "txtFormat", 104)),
      csv_(Make<QRadioButton>(this, tr("S&preadsheet format, no pictures (.CSV)"), "csvFormat", 211)),
      multiline_(
          Make<QRadioButton>(this, tr("In &multiline table format, for reading"), "multilineLayout", 107)),
      oneLine_(Make<QRadioButton>(this, tr("All on &one line, for calculating"), "oneLineLayout", 108)),
      toFile_(Make<QRadioButton>(this, tr("&File"), "exportToFile", 116)),
      toClipboard_(Make<QRadioButton>(this, tr("&Clipboard"), "exportToClipboard", 117)),
      accumulate_(Make<QCheckBox>(this, tr("Acc&umulate data in clipboard"), "accumulateClipboard", 888)),
      colour_(Make<QRadioButton>(this, tr("&Colour illustrations"), "colourIllustrations", 111)),
      lineDraw_(Make<QRadioButton>(this, tr("Line&draw illustrations"), "lineDrawIllustrations", 112)),
      maleLineDraw_(Make<QRadioButton>(this, tr("All-&male linedraw illustrations"),
                                       "maleLineDrawIllustrations", 113)) {
  setObjectName("exportPage");
  auto* content = RadioGroup(this, tr("Content"), {largestOnly_, smallestOnly_, both_});
  // The two check boxes join the box's layout but not its button group, so they can be ticked
  // independently of the radio buttons.
  content->layout()->addWidget(adjustments_);
  content->layout()->addWidget(illustrations_);
  auto* format = RadioGroup(this, tr("Format"), {rtf_, txt_, csv_});
  auto* layoutBox = RadioGroup(this, tr("Layout"), {multiline_, oneLine_});
  auto* destination = RadioGroup(this, tr(" Export to "), {toFile_, toClipboard_});
  destination->layout()->addWidget(accumulate_);
  // The illustration styles are kept but not offered.
  auto* style = RadioGroup(this, tr("Illustrations"), {colour_, lineDraw_, maleLineDraw_});
  // A hidden button keeps its checked state, so the stored style still passes from the constructor
  // through these buttons to Apply unchanged.
  style->hide();
  auto* note = new QLabel(
      tr("Clipboard contents can be Pasted into an existing document, but you can only have 1 illustration.\n"
         "File exports can contain any amount of illustrations and data."),
      this);
  note->setObjectName("exportNote");
  note->setWordWrap(true);
  auto* grid = new QGridLayout(this);
  grid->addWidget(content, 0, 0);
  grid->addWidget(format, 0, 1);
  grid->addWidget(layoutBox, 1, 0);
  grid->addWidget(destination, 1, 1);
  grid->addWidget(note, 2, 0, 1, 2);
  grid->addWidget(style, 3, 0);

  const ExportOptions& options = settings.exportOptions;
  (options.content == kExportLargestOnly    ? largestOnly_
   : options.content == kExportSmallestOnly ? smallestOnly_
                                            : both_)
      ->setChecked(true);
  adjustments_->setChecked(options.includeAdjustments);
  const int bits = options.format;
  // The RTF bit is tested first and overrides the other type and layout bits, because RTF has just
  // the multiline layout.
  if ((bits & kFormatRtf) != 0) {
    rtf_->setChecked(true);
    multiline_->setChecked(true);
  } else {
    // The order decides when both type bits are set: the text button is checked last and wins. A
    // format with neither bit also shows as text, so that one type is selected in any case.
    if ((bits & kFormatCsv) != 0) csv_->setChecked(true);
    if ((bits & kFormatTxt) != 0 || (bits & (kFormatCsv | kFormatTxt)) == 0) txt_->setChecked(true);
    // Multiline is the default when no layout bit is set. With both bits set, the one-line button
    // is checked after this one and wins.
    if ((bits & kFormatMultiline) != 0 || (bits & (kFormatMultiline | kFormatOneLine)) == 0) {
      multiline_->setChecked(true);
    }
    if ((bits & kFormatOneLine) != 0) oneLine_->setChecked(true);
  }
  // setChecked does not emit clicked, so the layout buttons have to be brought into line with the
  // stored format by a direct call.
  FormatClicked();
  illustrations_->setChecked((bits & kFormatIllustrations) != 0);
  (options.toFile ? toFile_ : toClipboard_)->setChecked(true);
  accumulate_->setChecked(options.accumulateClipboard);
  (settings.illustrationStyle == kLineDrawings       ? lineDraw_
   : settings.illustrationStyle == kMaleLineDrawings ? maleLineDraw_
                                                     : colour_)
      ->setChecked(true);

  for (QRadioButton* button : {rtf_, txt_, csv_})
    connect(button, &QRadioButton::clicked, this, &ExportPage::FormatClicked);
}

// Greying the layout buttons leaves their check marks alone. If "one line" was checked, a click on
// RTF greys it still checked, and a click back on text or spreadsheet brings that choice back.
void ExportPage::FormatClicked() {
  multiline_->setEnabled(!rtf_->isChecked());
  oneLine_->setEnabled(!rtf_->isChecked());
}

// Starts from a fresh ExportOptions and sets its fields from the buttons, so the old options are
// replaced rather than merged. The stored format is not consulted for the new bits, just for the
// comparison further down.
void ExportPage::Apply() {
  ExportOptions options;
  options.content = both_->isChecked()          ? kExportBoth
                    : largestOnly_->isChecked() ? kExportLargestOnly
                                                : kExportSmallestOnly;
  options.includeAdjustments = adjustments_->isChecked();
  // For RTF the layout buttons are ignored: a greyed "one line" may still be checked, yet the
  // result is RTF with multiline.
  if (rtf_->isChecked()) {
    options.format = kFormatRtf | kFormatMultiline;
  } else {
    options.format = multiline_->isChecked() ? kFormatMultiline : oneLine_->isChecked() ? kFormatOneLine : 0;
    if (txt_->isChecked()) options.format |= kFormatTxt;
    if (csv_->isChecked()) options.format |= kFormatCsv;
  }
  // The illustrations bit is added for whichever type is chosen, and it is part of the comparison
  // below: toggling this box alone counts as a format change.
  if (illustrations_->isChecked()) options.format |= kFormatIllustrations;
  options.toFile = toFile_->isChecked();
  options.accumulateClipboard = accumulate_->isChecked();
  // Must be read before the options are overwritten on the next line, or the comparison would find
  // no change.
  const int oldFormat = settings_.exportOptions.format;
  settings_.exportOptions = options;
  // A stored 4 and a new 5 both become 5 here, so opening an RTF setting and pressing OK does not
  // replace the writer. The new options are already in the settings when the owner is called.
  if (SameLayoutBits(oldFormat) != SameLayoutBits(options.format) && exportOwner_ != nullptr) {
    // The writer in use is replaced by one in the new format: on the same file when the user chose one,
    // else on the default export file when it is next needed.
    std::optional<std::string> fileName;
    // HasLog comes first, so GetLog is called just when there is a writer. The name is held in a
    // string of its own and does not depend on the old writer while SetExportFile runs.
    if (exportOwner_->HasLog() && !exportOwner_->GetLog().IsDefaultFile())
      fileName = exportOwner_->GetLog().FileName();
    exportOwner_->SetExportFile(fileName);
  }
  // One of the three buttons is checked by the constructor and the group is exclusive, so one of
  // these assignments takes effect.
  if (colour_->isChecked()) settings_.illustrationStyle = kColourIllustrations;
  if (lineDraw_->isChecked()) settings_.illustrationStyle = kLineDrawings;
  if (maleLineDraw_->isChecked()) settings_.illustrationStyle = kMaleLineDrawings;
}

}  // namespace quendalrix::ui
