#include "platform/QtAlertService.h"

#include <QMessageBox>
#include <QPushButton>

namespace velkor::platform {

void QtAlertService::showAlert(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons, std::function<void(int)> done)
{
    auto* box = new QMessageBox(parent_);
    box->setWindowTitle(QString::fromStdString(title));
    box->setTextFormat(Qt::PlainText);
    box->setText(QString::fromStdString(message));
    box->setIcon(QMessageBox::NoIcon);
    QList<QAbstractButton*> added;
    for (const std::string& text : buttons.empty() ? std::vector<std::string>{"OK"} : buttons)
        added.push_back(box->addButton(QString::fromStdString(text), QMessageBox::ActionRole));
    box->setDefaultButton(static_cast<QPushButton*>(added.front()));
    box->setEscapeButton(added.back());
    QObject::connect(box, &QMessageBox::finished, box, [box, added, done = std::move(done)](int) {
        const qsizetype at = added.indexOf(box->clickedButton());
        const int index = at >= 0 ? static_cast<int>(at) + 1 : static_cast<int>(added.size());
        box->deleteLater();
        if (done)
            done(index);
    });
    box->setWindowModality(parent_ ? Qt::WindowModal : Qt::ApplicationModal);
    box->show();
}

} // namespace velkor::platform
