#include <QApplication>
#include <QLabel>

// Placeholder until the start-up sequence is wired in.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("VELKOR"));
    label.resize(960, 640);
    label.setAlignment(Qt::AlignCenter);
    label.show();
    return QApplication::exec();
}
