// Draws the notice form's pictures and the program icon as 24-bit bitmaps into a folder.
//
//   QT_QPA_PLATFORM=offscreen drawpictures FOLDER

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

// Both blues are shared: Blue ends the bottom bar's gradient and colours the emblem and the
// product name, while each of the two also fills the background behind one of the bands.
const QColor Blue(31, 78, 156);
const QColor LightBlue(120, 170, 225);

// Paints one picture on a canvas already filled with the background, so whatever draw leaves
// untouched keeps that colour. A failed write is reported on stderr and the remaining pictures are
// still made.
void Save(const QString& folder, const char* name, QSize size, QColor background,
          const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(background);
    QPainter painter(&image);
    draw(painter);
    // The painter has to let go of the image before its pixels are saved.
    painter.end();
    const QString path = folder + "/" + name;
    if (!image.save(path, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Fills a picture of that size from top to bottom through the colours at the given stops.
void VerticalBand(QPainter& p, QSize size, std::initializer_list<std::pair<qreal, QColor>> stops)
{
    // Both ends share x = 0, so the colour changes only with y. Stops are fractions of the height:
    // 0.15 of the 27-pixel bottom bar falls about 4 pixels down.
    QLinearGradient g(0, 0, 0, size.height());
    for (const auto& [at, colour] : stops)
        g.setColorAt(at, colour);
    p.fillRect(QRect(QPoint(0, 0), size), g);
}

// The size here repeats the one main gives Save for this picture; change both together or part of
// the background shows or the band is cut off. The same holds for BlueLine.
void BottomBar(QPainter& p)
{
    VerticalBand(p, {397, 27}, {{0, QColor(150, 190, 235)}, {0.15, QColor(70, 120, 200)}, {1, Blue}});
}

void BlueLine(QPainter& p)
{
    VerticalBand(p, {348, 51}, {{0, QColor(245, 248, 255)}, {0.5, QColor(60, 110, 190)}, {1, LightBlue}});
}

// Lights the shape from its upper left: the radial gradient starts lighter at 35% across and 30%
// down and reaches c at 0.8 of the width, beyond which c continues. It leaves the painter without
// a pen, which Emblem relies on.
void GlossyShape(QPainter& p, QRectF r, QColor c)
{
    QRadialGradient g(r.left() + r.width() * 0.35, r.top() + r.height() * 0.3, r.width() * 0.8);
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(r, r.width() * 0.3, r.width() * 0.3);
}

// Shapes with a negative left edge are cut by the picture's border. Each later shape overlaps the
// bottom of the one before, so the order of the calls decides which lies on top.
void BigLogo(QPainter& p)
{
    GlossyShape(p, QRectF(-30, 10, 90, 70), QColor(245, 140, 30));
    GlossyShape(p, QRectF(20, 70, 75, 60), QColor(250, 210, 40));
    GlossyShape(p, QRectF(-20, 120, 80, 75), QColor(40, 200, 230));
}

// Draws the quill as two curves, up to its tip and back to the start, placed by fractions of r so
// that it scales with the emblem. In the 34-pixel square at (4, 5) it runs from (12.5, 32.2) to
// (31.2, 11.12).
void Emblem(QPainter& p, QRectF r)
{
    GlossyShape(p, r, Blue);
    QPainterPath quill;
    quill.moveTo(r.left() + r.width() * 0.25, r.bottom() - r.height() * 0.2);
    quill.cubicTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.5, r.left() + r.width() * 0.6,
                  r.top() + r.height() * 0.3, r.right() - r.width() * 0.2, r.top() + r.height() * 0.18);
    quill.cubicTo(r.left() + r.width() * 0.7, r.top() + r.height() * 0.45, r.left() + r.width() * 0.5,
                  r.top() + r.height() * 0.65, r.left() + r.width() * 0.25, r.bottom() - r.height() * 0.2);
    p.setBrush(Qt::white);
    p.drawPath(quill);
}

void ProductLogo(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    Emblem(p, QRectF(4, 5, 34, 34));
    QFont name("DejaVu Sans");
    // Pixel sizes keep the lettering independent of the screen's density, so it fits the fixed 185
    // by 46 picture.
    name.setPixelSize(22);
    name.setBold(true);
    p.setFont(name);
    p.setPen(Blue);
    p.drawText(QRect(44, 2, 141, 28), Qt::AlignLeft | Qt::AlignVCenter, "Quillbrook");
    QFont tagline("DejaVu Sans");
    tagline.setPixelSize(9);
    p.setFont(tagline);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(45, 30, 140, 14), Qt::AlignLeft | Qt::AlignVCenter, "write it down, keep it close");
}

// The face is drawn without smoothing so that no edge pixel blends with the transparent colour.
void DownloadGlyph(QPainter& p)
{
    p.setPen(Qt::NoPen);
    QLinearGradient g(0, 0, 0, 34);
    g.setColorAt(0, QColor(110, 160, 230));
    g.setColorAt(0.5, QColor(40, 95, 185));
    g.setColorAt(1, QColor(25, 65, 140));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, 157, 34), 9, 9);

    // Smoothing is turned on only now: the text and the arrow lie within the face, so their edges
    // blend with its blue and not with the background.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font("DejaVu Sans");
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(10, 0, 116, 34), Qt::AlignLeft | Qt::AlignVCenter, "Download Now");
    QPainterPath arrow;
    // The shaft spans x 135 to 142 and the head 129 to 148, both centred on the tip at 138.5.
    arrow.moveTo(135, 8);
    arrow.lineTo(142, 8);
    arrow.lineTo(142, 16);
    arrow.lineTo(148, 16);
    arrow.lineTo(138.5, 27);
    arrow.lineTo(129, 16);
    arrow.lineTo(135, 16);
    arrow.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

// The one-pixel margin leaves the corners in the background colour, so the bottom-left pixel,
// which makeicon takes as transparent, is background.
void Icon(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    Emblem(p, QRectF(1, 1, 30, 30));
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawpictures FOLDER\n");
        return 2;
    }
    const QString folder = argv[1];
    Save(folder, "bottombar.bmp", {397, 27}, Blue, BottomBar);
    Save(folder, "bluerule.bmp", {348, 51}, LightBlue, BlueLine);
    Save(folder, "biglogo.bmp", {103, 204}, Qt::white, BigLogo);
    Save(folder, "productlogo.bmp", {185, 46}, Qt::white, ProductLogo);
    // The background is 254 and not 255 in each channel, so that the pure white of the text, arrow
    // and quill differs from the colour meant to be transparent.
    Save(folder, "downloadnow.bmp", {157, 34}, QColor(254, 254, 254), DownloadGlyph);
    Save(folder, "programicon.bmp", {32, 32}, QColor(254, 254, 254), Icon);
    return 0;
}
