// The cheapest Qt Widgets program that puts a window on screen: the same
// library stack, platform plugin and first paint the real program pays for,
// and nothing else.  Its start-up time and memory are the floor the real
// program's figures are compared against.
//
// The window has the size of the real main window so that the first paint
// and backing store cost the same.  It has no signal handling of its own:
// the measuring tool simply kills it.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor window"));
    window.resize(368, 494);
    window.show();

    return app.exec();
}
