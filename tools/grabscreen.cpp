// Saves a rectangle of the X screen as a PNG file, for the README's picture of the window.
//
//   grabscreen X Y WIDTH HEIGHT FILE.png

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: grabscreen X Y WIDTH HEIGHT FILE.png\n");
        return 2;
    }
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, std::atoi(argv[1]), std::atoi(argv[2]),
                                                                      std::atoi(argv[3]), std::atoi(argv[4]));
    if (shot.isNull() || !shot.save(argv[5], "PNG")) {
        std::fprintf(stderr, "grabscreen: cannot save %s\n", argv[5]);
        return 1;
    }
    return 0;
}
