// The machine diagram of a four-axis job on the tool-changer model (table
// holes, chuck art, textured stock, tool-rack warning, legend) painted by
// MachineDiagramRenderer into a 1920 x 1080 image, beside QSvgRenderer
// drawing an SVG of the same shapes, written here from the renderer's own
// geometry, into the same image. Its own main prints paints per second and
// the ratio.

#include "bench/support/RatioReporter.h"
#include "ui/jobsetup/MachineDiagramRenderer.h"
#include "ui/jobsetup/RotaryChuckOutlines.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

// Paints one fixed four-axis job into a shared image in two ways: by MachineDiagramRenderer
// directly, and by QSvgRenderer from an SVG that svgOf builds out of the same data, palette and
// viewport. The job, the renderer and the image sit together in a lazily created Scene. Both loops
// open and close a painter per iteration, while writing and parsing the SVG happens before its
// loop, so drawing is compared with drawing.
const QSize imageSize(1920, 1080);

QPixmap grainTexture()
{
    // A fixed seed repeats the same noise on each run. Shades from 150 to 200 are weighted towards
    // red, so 160 becomes the brown 160, 120, 80. The result is a QPixmap, which needs the
    // QGuiApplication to exist.
    QImage grain(128, 128, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> shade(150, 200);
    for (int y = 0; y < grain.height(); ++y)
        for (int x = 0; x < grain.width(); ++x) {
            const int s = shade(random);
            grain.setPixel(x, y, qRgb(s, s * 3 / 4, s / 2));
        }
    return QPixmap::fromImage(grain);
}

MachineDiagramData fourAxisJob()
{
    MachineDiagramData d;
    d.is4Axis = true;
    d.table.valid = true;
    d.table.tableRect = QRectF(-375.158, -249.568, 340, 240);
    d.table.anchorsShown = false;
    d.table.toolRackRect = QRectF(-375.158, -59.568, 340, 50);
    d.rotaryLayoutValid = true;
    d.rotaryMount = MachineDiagramRotaryMount::ReverseOuterTooth;
    // The rotary axis runs at the four-axis origin's Y.
    const double axisY = -197.068;
    // Bed, chuck art and stock are all centred on axisY: each starts half its height above it,
    // here 51.25 of 102.5.
    d.rotaryBedRect = QRectF(-375.158, axisY - 51.25, 300, 102.5);
    d.rotaryArtRect = QRectF(-368.158 + 56.5, axisY - 30, 27.3, 60);
    d.longRotaryHead = true;
    d.stock.valid = true;
    d.stock.rect = QRectF(-300, axisY - 25, 150, 50);
    d.stock.texture = grainTexture();
    d.toolpathVisible = true;
    // The height of 180 is what brings the tool rack into play: the toolpath reaches y = -42.068,
    // 17.5 past the rack's edge at -59.568. With the stock's height of 50 it would end well short
    // of the rack.
    d.toolpathRect = QRectF(-290, axisY - 25, 130, 180);
    d.workOriginVisible = true;
    d.workOrigin = QPointF(-290, axisY);
    d.legendFilter = MachineDiagramLegendFilter::All;
    return d;
}

QString pathData(const QPainterPath& path, const QTransform& t)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        const QPointF p = t.map(QPointF(e.x, e.y));
        // QPainterPath stores a cubic curve as one CurveToElement followed by two data elements.
        // Writing C for the first and a blank for the others yields the three points that one SVG
        // C command takes.
        const char* letter = e.type == QPainterPath::MoveToElement    ? "M"
                             : e.type == QPainterPath::LineToElement  ? "L"
                             : e.type == QPainterPath::CurveToElement ? "C"
                                                                      : " ";
        d += QString("%1%2 %3 ").arg(letter).arg(p.x(), 0, 'f', 2).arg(p.y(), 0, 'f', 2);
    }
    return d;
}

QString rgba(const QColor& c)
{
    // The alpha goes into fill-opacity as a fraction from 0 to 1, so an alpha of 70 becomes about
    // 0.27.
    return QString("fill=\"rgb(%1,%2,%3)\" fill-opacity=\"%4\"")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alphaF());
}

QString rect(const QRectF& r, const QString& style)
{
    return QString("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" %5/>\n")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(style);
}

void holes(QString& svg, const MachineDiagramViewport& vp, const QRectF& area, const QColor& c)
{
    svg += QString("<g %1>\n").arg(rgba(c));
    // The radius follows the zoom but stays between 0.6 and 1.2 pixels: a scale of 1 gives 0.8, a
    // scale of 2 would give 1.6 and is cut to 1.2.
    const double r = std::clamp(0.8 * vp.scale, 0.6, 1.2);
    // Holes sit 10 units apart, and the 0.01 of slack keeps those on the far edge despite
    // rounding. The 340 by 240 table gets 35 columns of 25, that is 875 circles.
    for (double dx = 0; dx <= area.width() + 0.01; dx += 10)
        for (double dy = 0; dy <= area.height() + 0.01; dy += 10) {
            const QPointF p = vp.toDevice(area.topLeft() + QPointF(dx, dy));
            svg += QString("<circle cx=\"%1\" cy=\"%2\" r=\"%3\"/>").arg(p.x()).arg(p.y()).arg(r);
        }
    svg += "</g>\n";
}

// The same shapes as the renderer's paint, in device pixels.
QByteArray svgOf(const MachineDiagramRenderer& renderer, const MachineDiagramData& d)
{
    const MachineDiagramPalette& pal = renderer.palette;
    const QRectF area(QPointF(), imageSize);
    // The renderer's own viewport for the full image, so the shapes mapped through it land at the
    // renderer's scale and position.
    const MachineDiagramViewport vp = renderer.makeViewport(d, area);
    QString svg = QString("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"%1\" "
                          "height=\"%2\">\n")
                      .arg(imageSize.width())
                      .arg(imageSize.height());
    // SVG paints in document order, so the order of these appends decides what covers what:
    // background, table and bed first, then the stock, the chuck over it, and the markers and
    // legend on top.
    svg += rect(area, rgba(pal.backgroundColor));
    svg += QString("<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" rx=\"8\" %3/>\n")
               .arg(imageSize.width())
               .arg(imageSize.height())
               .arg(rgba(pal.panelColor));
    svg += rect(vp.toDevice(d.table.tableRect), rgba(pal.tableColor));
    holes(svg, vp, d.table.tableRect, pal.tableHoleColor);
    svg += rect(vp.toDevice(d.rotaryBedRect), rgba(pal.rotaryBedColor));
    holes(svg, vp, d.rotaryBedRect, pal.tableHoleColor);

    const QRectF stock = vp.toDevice(d.stock.rect);
    // The texture is embedded as base64 PNG, which keeps the SVG free of outside files. The slice
    // setting asks for the square picture to cover the whole stock rectangle, with the overhang
    // cropped.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    d.stock.texture.save(&buffer, "PNG");
    svg += QString(
               "<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
               "preserveAspectRatio=\"xMidYMid slice\" xlink:href=\"data:image/png;base64,%5\"/>\n")
               .arg(stock.x())
               .arg(stock.y())
               .arg(stock.width())
               .arg(stock.height())
               .arg(QString::fromLatin1(png.toBase64()));

    const QRectF art = vp.toDevice(d.rotaryArtRect);
    QTransform frame;
    // QTransform applies the later call first, so points are scaled and then moved. The outlines
    // are taken to fill a frame of 106 by 233, whose far corner lands on the far corner of art.
    frame.translate(art.x(), art.y());
    frame.scale(art.width() / 106, art.height() / 233);
    // The outline is fixed here and rotaryMount is not consulted, so choosing another mount in
    // fourAxisJob also calls for another outline, or the two pictures will no longer show the same
    // shapes.
    for (const auto& part : rotary_chuck_outlines::reverseChuck())
        svg += QString("<path d=\"%1\" %2 fill-rule=\"%3\" stroke=\"rgb(26,26,26)\"/>\n")
                   .arg(pathData(part.path, frame))
                   .arg(rgba(part.fill))
                   .arg(part.fillRule == Qt::OddEvenFill ? "evenodd" : "nonzero");

    // The warning areas come from the renderer's own calculation, in machine units, and still have
    // to be mapped to pixels.
    for (const QRectF& w : MachineDiagramRenderer::warningRects(d))
        svg += rect(vp.toDevice(w), rgba(pal.warningFillColor));
    svg += rect(vp.toDevice(d.toolpathRect),
                "fill=\"none\" stroke=\"rgb(76,175,80)\" stroke-width=\"1.5\"");
    const QPointF origin = vp.toDevice(d.workOrigin);
    // The placeholders for the centre appear twice, and each arg call fills both, so the halo and
    // the dot stay concentric.
    svg += QString("<circle cx=\"%1\" cy=\"%2\" r=\"10.2\" %3/><circle cx=\"%1\" cy=\"%2\" "
                   "r=\"6\" %4/>\n")
               .arg(origin.x())
               .arg(origin.y())
               .arg(rgba(QColor(33, 150, 243, 70)))
               .arg(rgba(pal.workOriginColor));
    svg += QString("<rect x=\"10\" y=\"10\" width=\"110\" height=\"104\" rx=\"8\" %1/>\n")
               .arg(rgba(pal.legendFillColor));
    const char* labels[] = {"Warning Area", "Toolpath Area", "Target Area", "Work Origin",
                            "Z Probe"};
    // Baselines run from 30 to 102 in steps of 18, which keeps the five labels inside the legend
    // box that ends at 114.
    for (int i = 0; i < 5; ++i)
        svg += QString("<text x=\"36\" y=\"%1\" font-size=\"10\" %2>%3</text>\n")
                   .arg(30 + 18 * i)
                   .arg(rgba(pal.textColor))
                   .arg(labels[i]);
    svg += "</svg>\n";
    return svg.toUtf8();
}

struct Scene
{
    MachineDiagramRenderer renderer;
    MachineDiagramData data = fourAxisJob();
    QImage image{imageSize, QImage::Format_ARGB32_Premultiplied};
};

Scene& scene()
{
    // Built on the first call from a benchmark, hence after main has created the application that
    // the texture's pixmap depends on.
    static Scene s;
    return s;
}

void BM_RendererPaint(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        QPainter painter(&s.image);
        s.renderer.render(painter, QRectF(QPointF(), imageSize), s.data);
        painter.end();
        benchmark::DoNotOptimize(s.image.constBits());
    }
}

void BM_QSvgRendererPaint(benchmark::State& state)
{
    Scene& s = scene();
    // Writing and parsing the SVG stays outside the loop, so the timing covers render alone and
    // not the loading of the document.
    QSvgRenderer svg(svgOf(s.renderer, s.data));
    if (!svg.isValid()) {
        state.SkipWithError("the SVG did not load");
        return;
    }
    for (auto _ : state) {
        QPainter painter(&s.image);
        // Set on each new painter, since render hints do not carry over from the previous one.
        painter.setRenderHint(QPainter::Antialiasing, true);
        svg.render(&painter, QRectF(QPointF(), imageSize));
        painter.end();
        benchmark::DoNotOptimize(s.image.constBits());
    }
}

} // namespace

BENCHMARK(BM_RendererPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSvgRendererPaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must be set before the application object is constructed, which is when Qt picks its
    // platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.timeOf("BM_RendererPaint");
    const double svg = reporter.timeOf("BM_QSvgRendererPaint");
    if (ours > 0.0 && svg > 0.0) {
        // Times are in milliseconds per paint.
        std::printf("diagram renderer: %.1f paints/s\n", 1000.0 / ours);
        std::printf("QSvgRenderer, same shapes: %.1f paints/s\n", 1000.0 / svg);
        // Rates are the inverse of times, so the renderer's rate over the other's is svg / ours: 2
        // ms against 5 ms gives 2.5, and a value above 1 means the renderer is faster.
        std::printf("paint rate ratio renderer / QSvgRenderer: %.3f\n", svg / ours);
    }
    reporter.summarize("four-axis diagram at 1920 x 1080, renderer vs QSvgRenderer",
                       "BM_RendererPaint", "BM_QSvgRendererPaint");
    benchmark::Shutdown();
    return 0;
}
