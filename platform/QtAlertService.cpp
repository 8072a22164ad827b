/*
 * Shows a message box that outlives the call and reports the closing button to the caller as a
 * number counted from 1. The answer arrives through the box's finished signal, after which the box
 * deletes itself from the event loop.
 */
#include "platform/QtAlertService.h"

#include <QMessageBox>
#include <QPushButton>

namespace velkor::platform {

namespace {

// The app is dark and full screen: its alerts are dark too, with the amber accent of the pages on the buttons.
constexpr const char* kAlertStyle = R"(
QMessageBox { background-color: #141416; border: 1px solid #3a3a3e; font-family: "Liberation Sans"; }
QMessageBox QLabel { color: #ececec; font-size: 16px; font-weight: bold; padding: 8px 12px; }
QPushButton { background-color: #26262a; color: #f2f2f2; border: 1px solid #ff9e1a; border-radius: 6px;
              padding: 7px 18px; min-width: 72px; font-size: 15px; font-weight: bold; }
QPushButton:hover { background-color: #34343a; }
QPushButton:pressed { background-color: #ff9e1a; color: #141416; }
QPushButton:focus { outline: none; border: 2px solid #ffb84d; }
)";

} // namespace

void QtAlertService::showAlert(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons, std::function<void(int)> done)
{
    auto* box = new QMessageBox(parent_);
    box->setWindowTitle(QString::fromStdString(title));
    // Markup in the message shows as typed; Qt would otherwise guess whether it is rich text.
    box->setTextFormat(Qt::PlainText);
    box->setText(QString::fromStdString(message));
    box->setIcon(QMessageBox::NoIcon);
    box->setStyleSheet(QString::fromLatin1(kAlertStyle));
    QList<QAbstractButton*> added;
    for (const std::string& text : buttons.empty() ? std::vector<std::string>{"OK"} : buttons)
        added.push_back(box->addButton(QString::fromStdString(text), QMessageBox::ActionRole));
    // The "OK" fallback leaves at least one button, so front() and back() are valid here; with a
    // single button both roles fall on it.
    box->setDefaultButton(static_cast<QPushButton*>(added.front()));
    box->setEscapeButton(added.back());
    QObject::connect(box, &QMessageBox::finished, box, [box, added, done = std::move(done)](int) {
        // Of "Yes", "No", "Ask Me Later", "No" sits at 1 and gives 2; a button not found (-1)
        // gives 3.
        const qsizetype at = added.indexOf(box->clickedButton());
        const int index = at >= 0 ? static_cast<int>(at) + 1 : static_cast<int>(added.size());
        // Deferred, because the box is still emitting the signal that runs this handler.
        box->deleteLater();
        if (done)
            done(index);
    });
    box->setWindowModality(parent_ ? Qt::WindowModal : Qt::ApplicationModal);
    box->show();
}

} // namespace velkor::platform
