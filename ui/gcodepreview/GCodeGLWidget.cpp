/*
 * Turns mouse, wheel, touch and key input into camera changes and paints the loaded job with the
 * resulting matrices. A camera change only asks for a repaint; paintGL later multiplies the view
 * and model matrices and hands them to the viewer with the projection. Sizes given to the camera
 * and to glViewport are in device pixels. Nothing is drawn until initializeGL has run, and a load
 * asked for earlier is started from there. The playback timer is kept here as one id that is zero
 * while no timer runs.
 */
#include "ui/gcodepreview/GCodeGLWidget.h"

#include "render/gcodepreview/GcodeViewer.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "widgets/UiClock.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSurfaceFormat>
#include <QTimer>
#include <QTouchEvent>
#include <QWheelEvent>

#include <glm/gtc/type_ptr.hpp>

GCodeGLWidget::GCodeGLWidget(QWidget* parent)
    : QOpenGLWidget(parent), m_gcodeViewer(std::make_unique<Controller::GcodeViewer>(true)),
      m_clock(UiClock::system())
{
    QSurfaceFormat format;
    format.setVersion(4, 1);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSamples(4);
    // QOpenGLWidget takes its format when its context is created at first show, so the format has
    // to be set in the constructor; later calls have no effect.
    setFormat(format);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // With tracking on, moves arrive with no button held, which keeps m_lastMousePos current
    // between drags.
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_TouchPadAcceptSingleTouchEvents);
    // Touch-to-mouse synthesis is left on for the program: the touch events
    // this view handles are accepted, so none of them becomes a mouse event.

    // Worded and coloured as the job diagram's legend of the same mark.
    m_pastStockLegend = new QLabel(this);
    m_pastStockLegend->setObjectName(QStringLiteral("pastStockLegend"));
    m_pastStockLegend->setTextFormat(Qt::RichText);
    m_pastStockLegend->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(255, 255, 255, 215); color: #202020;"
                       " border: 1px solid #c8c8c8; border-radius: 6px; padding: 4px 8px; }"));
    // Lets a drag or click that starts on the legend reach the view beneath it.
    m_pastStockLegend->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pastStockLegend->move(10, 10);
    m_pastStockLegend->hide();
}

QString GCodeGLWidget::pastStockLegend() const
{
    // Empty text is the sign for "no legend", which refreshPastStockLegend relies on. The reach is
    // printed with one decimal, so 12.34 reads "12.3 mm".
    if (!m_gcodeViewer || m_gcodeViewer->pastStockMarks().moves.empty())
        return {};
    return tr("Past the Stock (%1 mm)")
        .arg(static_cast<double>(m_gcodeViewer->pastStockMarks().reach), 0, 'f', 1);
}

// Has to run after each change of the viewer's contents, since the label keeps its old text
// otherwise; both ways of loading and clear() end with it.
void GCodeGLWidget::refreshPastStockLegend()
{
    const QString text = pastStockLegend();
    if (text.isEmpty()) {
        m_pastStockLegend->hide();
        return;
    }
    // The label shows rich text, so the translated wording is escaped: a "<" or "&" in it would
    // otherwise be read as markup.
    m_pastStockLegend->setText(
        QStringLiteral("<span style=\"color:#ff334b\">&#9632;</span>&nbsp;") +
        text.toHtmlEscaped());
    // No layout manages the label, so it keeps the size of its former text unless resized here.
    m_pastStockLegend->adjustSize();
    m_pastStockLegend->show();
    m_pastStockLegend->raise();
}

GCodeGLWidget::~GCodeGLWidget()
{
    stopTimer();
    if (m_loadRunning && m_load) {
        // The worker is writing the viewer: let it finish before the
        // viewer goes; the interrupted load then leaves this object alone.
        markLoadAbandoned();
    }
    // GL objects can be freed only while their context is current, so the viewer is released and
    // destroyed between makeCurrent and doneCurrent. A widget that was never shown has no context,
    // and its viewer goes with the other members.
    if (context()) {
        makeCurrent();
        m_gcodeViewer->releaseGL();
        m_gcodeViewer.reset();
        doneCurrent();
    }
}

void GCodeGLWidget::setClock(std::shared_ptr<UiClock> clock)
{
    // A running timer is carried over to the new clock. It is stopped before the swap because its
    // id means something only to the clock that issued it. A null clock selects the system one.
    const bool running = m_previewTimer != 0;
    stopTimer();
    m_clock = clock ? std::move(clock) : UiClock::system();
    if (running)
        startTimer();
}

void GCodeGLWidget::startTimer()
{
    if (m_previewTimer)
        return;
    // The 40 ms period belongs with the 0.04 s that sltUpdatePreviewAnimation adds per tick;
    // change one without the other and playback no longer keeps real time.
    m_previewTimer = m_clock->startTimer(40, [this] { sltUpdatePreviewAnimation(); });
}

void GCodeGLWidget::stopTimer()
{
    if (!m_previewTimer)
        return;
    m_clock->stopTimer(m_previewTimer);
    m_previewTimer = 0;
}

int GCodeGLWidget::physicalWidth() const
{
    // A width of 800 at a pixel ratio of 1.5 gives 1200; a fractional result is cut off.
    return static_cast<int>(width() * devicePixelRatioF());
}

int GCodeGLWidget::physicalHeight() const
{
    return static_cast<int>(height() * devicePixelRatioF());
}

void GCodeGLWidget::setOpenGLRenderingPaused(bool paused)
{
    if (paused == m_renderingPaused)
        return;
    m_renderingPaused = paused;
    // m_isPlaying stays set during a pause, which is how resuming knows to start the timer again.
    // Playback time advances only by ticks, so it stands still meanwhile.
    if (paused) {
        stopTimer();
        return;
    }
    if (m_isPlaying)
        startTimer();
    update();
}

// Camera and model -------------------------------------------------------

void GCodeGLWidget::rotateModel(float dx, float dy)
{
    m_camera.rotate(dx, dy);
    update();
}

void GCodeGLWidget::orbitCamera(float dx, float dy)
{
    m_camera.orbit(dx, dy);
    update();
}

void GCodeGLWidget::panModelScreenDelta(float dx, float dy)
{
    const int w = physicalWidth();
    const int h = physicalHeight();
    // A view with no area yet drops the pan instead of passing a zero size on.
    if (w < 1 || h < 1)
        return;
    m_camera.pan(dx, dy, w, h);
    update();
}

void GCodeGLWidget::zoomModel(float factor)
{
    m_camera.zoom(factor);
    update();
}

void GCodeGLWidget::resetView()
{
    m_camera.resetView();
    m_camera.updateProjection(physicalWidth(), physicalHeight());
    update();
}

void GCodeGLWidget::setViewFront()
{
    m_camera.setViewFront();
    update();
}

void GCodeGLWidget::setViewTop()
{
    m_camera.setViewTop();
    update();
}

void GCodeGLWidget::setViewSide()
{
    m_camera.setViewSide();
    update();
}

void GCodeGLWidget::updateProjectionMatrix()
{
    // Recomputes the matrix without asking for a repaint, so the change shows with the next one;
    // the same holds for the view and model versions below.
    m_camera.updateProjection(physicalWidth(), physicalHeight());
}

void GCodeGLWidget::updateViewMatrix()
{
    m_camera.updateView();
}

void GCodeGLWidget::rebuildModelMatrix()
{
    m_camera.rebuildModel();
}

void GCodeGLWidget::updateGcodeBounds()
{
    if (!m_gcodeViewer)
        return;
    // The extents come from CNC::vars and not from the viewer, so they are those of whatever
    // program was last recorded there. Both loaders call this before fitting the camera, which
    // works from these bounds.
    const CncVariables& vars = CNC::vars;
    const double xmin = vars.value("xmin"), xmax = vars.value("xmax");
    const double ymin = vars.value("ymin"), ymax = vars.value("ymax");
    const double zmin = vars.value("zmin"), zmax = vars.value("zmax");
    qDebug() << "updateGcodeBounds - CNC::vars values:";
    qDebug() << "  xmin:" << xmin << "xmax:" << xmax;
    qDebug() << "  ymin:" << ymin << "ymax:" << ymax;
    qDebug() << "  zmin:" << zmin << "zmax:" << zmax;
    m_camera.bounds = boundsFromValues(xmin, xmax, ymin, ymax, zmin, zmax);
    if (!m_camera.bounds.valid)
        qDebug() << "Invalid bounds detected, using default values";
}

// Input -------------------------------------------------------------------

bool GCodeGLWidget::event(QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Qt marks scrolling that comes from a finger gesture with this source. It is swallowed so
        // that two fingers on a trackpad do not zoom as a wheel while they also arrive as touch
        // points.
        if (wheel->source() == Qt::MouseEventSynthesizedBySystem) {
            qDebug() << "wheel ignore";
            wheel->accept();
            return true;
        }
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd)
        return QOpenGLWidget::event(event);

    auto* touch = static_cast<QTouchEvent*>(event);
    // Released points are left out, so lifting one of two fingers feeds the gesture a single
    // point.
    QList<QPointF> active;
    for (const QTouchEvent::TouchPoint& point : touch->touchPoints()) {
        qDebug() << "point.state():" << point.state();
        if (point.state() != Qt::TouchPointReleased)
            active.append(point.pos());
    }
    qDebug() << "Event type:" << type << "Points" << active.size() << "Mode" << m_gesture.mode();
    const TouchGesture::Phase phase = type == QEvent::TouchBegin ? TouchGesture::Phase::Begin
                                      : type == QEvent::TouchEnd ? TouchGesture::Phase::End
                                                                 : TouchGesture::Phase::Update;
    bool handled = false;
    const TouchStep step = m_gesture.feed(active, phase, m_shiftPressed, &handled);
    if (handled) {
        applyTouchStep(step);
        // Accepting counts from the first event on: Qt sends no updates for a sequence whose
        // TouchBegin was refused.
        touch->accept();
        return true;
    }
    qDebug() << "Clear TouchedMode1";
    return QOpenGLWidget::event(event);
}

void GCodeGLWidget::applyTouchStep(const TouchStep& step)
{
    switch (step.kind) {
    case TouchStep::None:
        break;
    case TouchStep::Scale:
        zoomModel(step.ratio);
        break;
    case TouchStep::Rotate:
        rotateModel(step.dx, step.dy);
        break;
    case TouchStep::Pan:
        panModelScreenDelta(step.dx, step.dy);
        break;
    }
}

void GCodeGLWidget::mousePressEvent(QMouseEvent* event)
{
    m_lastMousePos = event->localPos().toPoint();
    // Tests the buttons held, not the one just pressed, so a left press during a middle drag
    // counts as middle and emits no clicked().
    if (event->buttons() & Qt::MiddleButton) {
        // The event's own modifiers cover a Shift pressed while another widget had the focus,
        // which m_shiftPressed would have missed.
        if (event->modifiers() & Qt::ShiftModifier || m_shiftPressed) {
            m_rotating = true;
            m_panning = false;
            setCursor(Qt::ClosedHandCursor);
        } else {
            m_panning = true;
            m_rotating = false;
            setCursor(Qt::SizeAllCursor);
        }
    } else if (event->buttons() & Qt::LeftButton) {
        m_rotating = m_panning = false;
        // Sent on the press, without waiting for the release.
        emit clicked();
    }
    event->accept();
}

void GCodeGLWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->localPos().toPoint();
    const QPoint delta = position - m_lastMousePos;
    // Rotation is damped: a 10 pixel move passes 8 to the camera. Panning passes the move
    // unscaled.
    if (m_rotating)
        rotateModel(0.8f * static_cast<float>(delta.x()), 0.8f * static_cast<float>(delta.y()));
    else if (m_panning)
        panModelScreenDelta(static_cast<float>(delta.x()), static_cast<float>(delta.y()));
    m_lastMousePos = position;
    event->accept();
}

void GCodeGLWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && (m_rotating || m_panning)) {
        m_rotating = m_panning = false;
        // Shift may still be held when the drag ends, and then the cursor goes back to the rotate
        // hint.
        setCursor(m_shiftPressed ? Qt::OpenHandCursor : Qt::ArrowCursor);
    }
    event->accept();
}

void GCodeGLWidget::wheelEvent(QWheelEvent* event)
{
    m_camera.wheel(event->angleDelta().y());
    update();
    event->accept();
}

void GCodeGLWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift) {
        m_shiftPressed = true;
        // During a drag the cursor stays as it is, because the press has already settled between
        // rotating and panning and Shift no longer changes that.
        if (!m_rotating && !m_panning)
            setCursor(Qt::OpenHandCursor);
    }
    // Every key is accepted, not just Shift, so none that arrives here travels on to the parent
    // widget.
    event->accept();
}

void GCodeGLWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift) {
        m_shiftPressed = false;
        if (!m_rotating && !m_panning)
            setCursor(Qt::ArrowCursor);
    }
    event->accept();
}

void GCodeGLWidget::enterEvent(QEvent* event)
{
    // Takes the focus as the pointer enters, so that Shift is noticed without a click first.
    setFocus(Qt::MouseFocusReason);
    QOpenGLWidget::enterEvent(event);
}

// OpenGL ------------------------------------------------------------------

void GCodeGLWidget::initializeGL()
{
    // Resolves the GL entry points for the current context; no gl call below may come before it.
    initializeOpenGLFunctions();
    qDebug() << "OpenGL initialized successfully";
    qDebug() << "OpenGL Version:" << reinterpret_cast<const char*>(glGetString(GL_VERSION));
    qDebug() << "GLSL Version:"
             << reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    if (const GLenum error = glGetError())
        qDebug() << "OpenGL error after initialization:" << error;
    qDebug() << "Initialized viewer size to:" << physicalWidth() << "x" << physicalHeight()
             << devicePixelRatioF();
    // Set before glReady() goes out, so a receiver that asks isGLInitialized() already gets true.
    m_glInitialized = true;
    emit glReady();
    m_camera.aimAtBounds();
    m_camera.updateProjection(physicalWidth(), physicalHeight());
    // Put off to the event loop, because a load opens a dialog and runs loops of its own, which
    // must not happen inside initializeGL.
    if (!m_pendingGcodePath.isEmpty())
        QTimer::singleShot(0, this, &GCodeGLWidget::flushPendingGCode);
}

void GCodeGLWidget::resizeGL(int, int)
{
    if (m_gcodeViewer)
        qDebug() << "Initialized viewer size to:" << physicalWidth() << "x" << physicalHeight()
                 << devicePixelRatioF();
    // The arguments are ignored because Qt passes logical sizes and the projection wants device
    // pixels.
    m_camera.updateProjection(physicalWidth(), physicalHeight());
}

void GCodeGLWidget::paintGL()
{
    if (m_renderingPaused || !m_glInitialized || !m_gcodeViewer)
        return;
    glViewport(0, 0, physicalWidth(), physicalHeight());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // loadGcodeFile clears this flag before its worker starts, so a repaint during a load shows
    // only the background and does not read a viewer that is being written.
    if (m_gcodeViewer->visible)
        m_gcodeViewer->render(m_camera.view * m_camera.model, m_camera.projection);
}
