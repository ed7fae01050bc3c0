// The dialogs presenter of Qt: the model's control notices reach the control widgets, modal
// dialogs wait for the person, and the message box and the common dialogs are Qt's own
// (QMessageBox, QFileDialog, QColorDialog, QFontDialog), run modally over the owner's window.
//
// The common dialogs are Qt's widget dialogs, not the desktop's native ones, so that a Help
// button can be added to them and tests can find and answer them. QFontDialog has no colour:
// the font chooser gets a "Colour..." button beside OK and Cancel that opens a colour dialog and
// shows the chosen colour on itself.
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "platform/controls.h"
#include "platform/dialogs_presenter.h"
#include "platform/font.h"
#include "platform/qt/qt_internal.h"

namespace plat::qt::detail {

namespace {

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QColor qcolor(Colorref c) { return QColor(red_of(c), green_of(c), blue_of(c)); }
Colorref colorref(const QColor& c) { return rgb(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())); }

QWidget* parent_for(Hwnd owner) { return owner ? presenter().top_of(owner) : QApplication::activeWindow(); }

// A Help button beside the dialog's OK and Cancel that presses the caller's help while the
// dialog stays up.
void add_help_button(QDialog& d, DlgProc hook) {
    auto* box = d.findChild<QDialogButtonBox*>();
    if (!box) return;
    QPushButton* help = box->addButton(QDialogButtonBox::Help);
    help->setText(QStringLiteral("&Help"));
    QObject::connect(help, &QPushButton::clicked, &d, [hook] { common_dialog_help(hook); });
}

// ---- Message box ----------------------------------------------------------------------------------

int32_t answer_of(QMessageBox::StandardButton b) {
    switch (b) {
        case QMessageBox::Ok: return IDOK;
        case QMessageBox::Cancel: return IDCANCEL;
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        default: return 0;
    }
}

QMessageBox::Icon qt_icon(MessageBoxIcon icon) {
    switch (icon) {
        case MessageBoxIcon::Stop: return QMessageBox::Critical;
        case MessageBoxIcon::Information: return QMessageBox::Information;
        case MessageBoxIcon::Question: return QMessageBox::Question;
        case MessageBoxIcon::Exclamation: return QMessageBox::Warning;
        case MessageBoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

int32_t show_message_box(const MessageBoxRequest& r) {
    QMessageBox box(parent_for(r.owner));
    box.setWindowTitle(qs(r.caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(qs(r.text));
    box.setIcon(qt_icon(r.icon));
    QMessageBox::StandardButton first = QMessageBox::Ok, escape = QMessageBox::Ok;
    switch (r.buttons) {
        case MessageBoxButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case MessageBoxButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            escape = QMessageBox::Cancel;
            break;
        case MessageBoxButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            first = QMessageBox::Yes;
            escape = QMessageBox::No;
            break;
        case MessageBoxButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            first = QMessageBox::Yes;
            escape = QMessageBox::Cancel;
            break;
    }
    box.setDefaultButton(first);
    box.setEscapeButton(escape);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    return clicked ? answer_of(box.standardButton(clicked)) : 0;
}

// ---- Files ----------------------------------------------------------------------------------------

// The patterns of "*.bmp;*.tif" or "*.bmp *.tif", each once.
QStringList split_patterns(const QString& text) {
    QStringList out;
    for (const QString& p : text.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts))
        if (!out.contains(p)) out << p;
    return out;
}

}  // namespace

QString file_dialog_filter(const FileFilter& f) {
    const QStringList given = split_patterns(qs(f.patterns));
    QStringList patterns;
    for (const QString& p : given) patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    const QString list = patterns.join(QLatin1Char(' '));
    QString description = qs(f.description).trimmed();
    // A description that ends by showing the patterns themselves gives them up to the list.
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    if (description.endsWith(QLatin1Char(')')) && open >= 0 &&
        split_patterns(description.mid(open + 1, description.size() - open - 2)) == given)
        description = description.left(open).trimmed();
    if (split_patterns(description) == given) description.clear();  // the description is the patterns
    if (description.isEmpty()) return list;
    return description + QStringLiteral(" (") + list + QLatin1Char(')');
}

namespace {

void show_file_dialog(const FileDialogRequest& r, FileDialogAnswer& answer) {
    QFileDialog d(parent_for(r.owner), qs(r.title));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(r.save ? QFileDialog::AnyFile : r.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (r.save && !r.overwritePrompt) d.setOption(QFileDialog::DontConfirmOverwrite);
    // Qt's dialog has no read-only box, so there is nothing for hideReadOnly to hide.
    QStringList filters;
    for (const FileFilter& f : r.filters) filters << file_dialog_filter(f);
    if (!filters.isEmpty()) {
        d.setNameFilters(filters);
        d.selectNameFilter(filters.value(std::clamp(r.filterIndex, 1, int32_t(filters.size())) - 1));
    }
    if (!r.defaultExt.empty()) d.setDefaultSuffix(qs(r.defaultExt));
    QString dir = qs(r.initialDir).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString name = qs(r.fileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo fi(name);
        if (dir.isEmpty()) dir = fi.path();
        name = fi.fileName();
    }
    if (!dir.isEmpty()) d.setDirectory(dir);
    if (!name.isEmpty()) d.selectFile(name);
    if (r.showHelp) add_help_button(d, r.hook);

    if (d.exec() != QDialog::Accepted) return;
    answer.ok = true;
    for (const QString& path : d.selectedFiles()) answer.paths.push_back(path.toStdString());
    const qsizetype at = filters.indexOf(d.selectedNameFilter());
    answer.filterIndex = at >= 0 ? int32_t(at) + 1 : r.filterIndex;
}

// ---- Colours --------------------------------------------------------------------------------------

void show_color_dialog(const ColorDialogRequest& r, ColorDialogAnswer& answer) {
    for (int i = 0; i < int(r.custom.size()); ++i) QColorDialog::setCustomColor(i, qcolor(r.custom[size_t(i)]));
    QColorDialog d(qcolor(r.initial), parent_for(r.owner));
    d.setOption(QColorDialog::DontUseNativeDialog);
    if (r.showHelp) add_help_button(d, r.hook);
    answer.ok = d.exec() == QDialog::Accepted;
    answer.color = answer.ok ? colorref(d.selectedColor()) : r.initial;
    // The person may have changed the custom colours, also when cancelling.
    for (int i = 0; i < int(answer.custom.size()); ++i) answer.custom[size_t(i)] = colorref(QColorDialog::customColor(i));
}

// ---- Fonts ----------------------------------------------------------------------------------------

bool same_nocase(const QString& a, const std::string& b) { return a.compare(qs(b), Qt::CaseInsensitive) == 0; }

// The font chooser: Qt's, with the colour button, and an answer only with a face the model can
// draw (Qt may list scalable faces that are no TrueType outlines).
class FontChooser final : public QFontDialog {
public:
    FontChooser(const QFont& initial, QWidget* parent, std::vector<std::string> faces)
        : QFontDialog(initial, parent), faces_(std::move(faces)) {}

    void add_color_button(QColor initial) {
        color_ = initial;
        auto* box = findChild<QDialogButtonBox*>();
        if (!box) return;
        colorButton_ = box->addButton(QStringLiteral("&Colour..."), QDialogButtonBox::ActionRole);
        show_color();
        connect(colorButton_, &QPushButton::clicked, this, [this] {
            QColorDialog d(color_, this);
            d.setOption(QColorDialog::DontUseNativeDialog);
            d.setWindowTitle(QStringLiteral("Text colour"));
            if (d.exec() == QDialog::Accepted) {
                color_ = d.selectedColor();
                show_color();
            }
        });
    }
    QColor color() const { return color_; }

    void done(int result) override {
        if (result == QDialog::Accepted) {
            const QString family = currentFont().family();
            const bool offered =
                std::any_of(faces_.begin(), faces_.end(), [&](const std::string& f) { return same_nocase(family, f); });
            if (!offered) {
                QMessageBox::warning(this, windowTitle(),
                                     QStringLiteral("\"%1\" has no outlines this program can draw. Choose another face.")
                                         .arg(family));
                return;
            }
        }
        QFontDialog::done(result);
    }

private:
    void show_color() {
        QPixmap swatch(14, 14);
        swatch.fill(color_);
        colorButton_->setIcon(QIcon(swatch));
    }

    std::vector<std::string> faces_;
    QColor color_;
    QPushButton* colorButton_ = nullptr;
};

// The character height in pixels of a logical font (its height may be a cell height, or 0).
int32_t char_height(const LogFont& lf) {
    if (lf.height < 0) return std::min(-lf.height, kMaxFontHeight);
    const Hfont f = lf.height > 0 ? create_font(lf) : 0;
    const TextMetrics tm = font_text_metrics(f ? f : system_font());
    if (f) delete_font(f);
    return std::max(tm.height - tm.internal_leading, 1);
}

void show_font_dialog(const FontDialogRequest& r, FontDialogAnswer& answer) {
    QFont initial(qs(r.font.face.empty() ? font_face_name(system_font()) : r.font.face));
    initial.setPointSizeF(char_height(r.font) * 72.0 / 96.0);
    initial.setWeight(QFont::Weight(std::clamp(r.font.weight, 1, 1000)));
    initial.setItalic(r.font.italic);
    initial.setUnderline(r.font.underline);
    initial.setStrikeOut(r.font.strike_out);
    // Qt's chooser finds the style by its name: of the face's styles of that weight and slant,
    // the shortest name is the plain one ("Book" before "Condensed", "Bold" before "Condensed Bold").
    const QString family = initial.family();
    QString plain;
    for (const QString& style : QFontDatabase::styles(family)) {
        const bool same = QFontDatabase::italic(family, style) == initial.italic() &&
                          std::abs(QFontDatabase::weight(family, style) - int(initial.weight())) < 100;
        if (same && (plain.isEmpty() || style.size() < plain.size())) plain = style;
    }
    if (!plain.isEmpty()) initial.setStyleName(plain);

    FontChooser d(initial, parent_for(r.owner), r.faces);
    d.setOption(QFontDialog::DontUseNativeDialog);
    d.setOption(QFontDialog::ScalableFonts);
    d.setCurrentFont(initial);
    if (r.effects) d.add_color_button(qcolor(r.color));
    if (r.showHelp) add_help_button(d, r.hook);
    if (d.exec() != QDialog::Accepted) return;

    const QFont f = d.selectedFont();
    answer.ok = true;
    answer.font = r.font;
    answer.font.face = f.family().toStdString();
    const double px = f.pointSizeF() > 0 ? f.pointSizeF() * 96.0 / 72.0 : double(f.pixelSize());
    answer.font.height = -std::clamp(int32_t(std::lround(px)), 1, kMaxFontHeight);
    answer.font.weight = std::clamp(int32_t(f.weight()), 1, 1000);
    answer.font.italic = f.italic();
    answer.font.underline = f.underline();
    answer.font.strike_out = f.strikeOut();
    answer.color = r.effects ? colorref(d.color()) : r.color;
}

// ---- The presenter --------------------------------------------------------------------------------

class QtDialogs final : public DialogsPresenter {
public:
    void control_changed(Hwnd control, uint32_t what) override { sync_control(control, what); }

    void dialog_opened(Hwnd dialog, std::string_view, bool) override {
        // Everything the procedure set up in WM_INITDIALOG is in the widgets already; this
        // makes sure of it for controls that changed before their widget could read them.
        for (Hwnd c : get_children(dialog)) sync_control(c, kSyncAll);
    }

    bool modal_dialog_idle(Hwnd, std::string_view) override { return true; }

    int32_t message_box(const MessageBoxRequest& request) override { return show_message_box(request); }
    void file_dialog(const FileDialogRequest& request, FileDialogAnswer& answer) override {
        show_file_dialog(request, answer);
    }
    void color_dialog(const ColorDialogRequest& request, ColorDialogAnswer& answer) override {
        show_color_dialog(request, answer);
    }
    void font_dialog(const FontDialogRequest& request, FontDialogAnswer& answer) override {
        show_font_dialog(request, answer);
    }
    void help_changed(const HelpState& state) override { show_help(state); }
};

QtDialogs& qt_dialogs() {
    static QtDialogs d;
    return d;
}

}  // namespace

void install_dialogs() { set_dialogs_presenter(&qt_dialogs()); }

void remove_dialogs() {
    if (dialogs_presenter() == &qt_dialogs()) set_dialogs_presenter(nullptr);
}

}  // namespace plat::qt::detail
