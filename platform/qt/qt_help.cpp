// The help window. There is no help file: the window names the topic the program asked for (or
// says it was the index), and closing it is quitting help.
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/help.h"
#include "platform/qt/qt_internal.h"

namespace plat::qt::detail {

namespace {

class HelpWindow final : public QWidget {
public:
    HelpWindow() : QWidget(nullptr, Qt::Window) {
        setWindowTitle(QStringLiteral("Help"));
        auto* layout = new QVBoxLayout(this);
        label_ = new QLabel(this);
        label_->setTextFormat(Qt::PlainText);
        label_->setWordWrap(true);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(label_);
        resize(380, 130);
    }
    QLabel* label() { return label_; }

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        help_quit();  // hides this window through the notice
    }

private:
    QLabel* label_;
};

QPointer<HelpWindow>& window() {
    static QPointer<HelpWindow> w;
    return w;
}

}  // namespace

void show_help(const HelpState& state) {
    if (!state.shown) {
        if (window()) window()->hide();
        return;
    }
    if (!window()) window() = new HelpWindow;
    const QString text =
        state.topic.empty()
            ? QStringLiteral("Help index\n\nNo help file is installed, so the index cannot be shown.")
            : QStringLiteral("Help topic: \"%1\"\n\nNo help file is installed, so this topic cannot be shown.")
                  .arg(QString::fromStdString(state.topic));
    window()->label()->setText(text);
    window()->show();
    window()->raise();
}

QWidget* help_window() { return window().data(); }

void help_clear() { delete window().data(); }

}  // namespace plat::qt::detail

namespace plat::qt {

QWidget* help_window() { return detail::help_window(); }

}  // namespace plat::qt
