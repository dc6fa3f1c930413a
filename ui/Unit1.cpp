#include "ui/Unit1.h"

#include "common/Error.h"
#include "engine/ImportText.h"
#include "export/XlsWriter.h"
#include "ui/CaptionPanel.h"
#include "ui/Dialogs.h"
#include "ui/GridPainting.h"
#include "ui/GridView.h"
#include "ui/ImportTextbox.h"
#include "ui/Unit2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>

TfrmMain *frmMain = nullptr;

namespace {

QPushButton *flatButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    return button;
}

// A vertical etched line at the left edge of its box.
QFrame *bevel(QWidget *parent, const char *name, int left, int top)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(left, top, 9, 34);
    line->setFrameRect(QRect(0, 0, 2, 34));
    return line;
}

// The window's font: 11 pixels high, the size the layout was drawn for, in a
// face with the narrow metrics the captions were measured with when one is
// installed, else the desktop's own.
QFont windowFont()
{
    QFont font = QApplication::font();
    QStringList families{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")};
    families << font.family();
    font.setFamilies(families);
    font.setPixelSize(11);
    return font;
}

} // namespace

TfrmMain::TfrmMain(const QString &settingsPath, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quorvane V1.01"));
    // The designed client area; the window frame comes around it.
    move(309, 134);
    resize(912, 506);
    setAcceptDrops(true);
    setFont(windowFont());
    if (!frmMain)
        frmMain = this;

    Settings = std::make_unique<TSettings>(settingsPath);
    Engine = std::make_unique<SplitEngine>();

    buildCommandBar();

    Grid = new GridView(&Engine->grid(), this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setGeometry(0, 41, width(), height() - 41);
    Grid->setDrawCellHandler([this](QPainter &painter, int col, int row, const QRect &rect) {
        GridDrawCell(painter, col, row, rect);
    });
    Engine->setTextMeasure(&Grid->textMeasure());
    connect(Grid, &GridView::cellClicked, this, &TfrmMain::GridClick);
    connect(Grid, &GridView::keyTyped, this, &TfrmMain::GridKeyPress);

    buildSettingsPanel();
    buildImportPanel();
    buildPercentagePopups();
    buildAboutPanel();
    setTabOrders();

    FormCreate();
}

TfrmMain::~TfrmMain()
{
    if (Grid)
        Grid->setDrawCellHandler({});
    if (Engine)
        Engine->setTextMeasure(nullptr);
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::buildCommandBar()
{
    pnlControls = new QWidget(this);
    pnlControls->setObjectName(QStringLiteral("pnlControls"));
    pnlControls->setGeometry(0, 0, width(), 41);

    btnImportData = flatButton(pnlControls, "btnImportData", QStringLiteral("Import Data"), {8, 8, 81, 25});
    btnSaveGrid = flatButton(pnlControls, "btnSaveGrid", QStringLiteral("Save Grid"), {104, 8, 81, 25});
    btnClearGrid = flatButton(pnlControls, "btnClearGrid", QStringLiteral("Clear Grid"), {196, 8, 81, 25});
    btnStartManualSplit = flatButton(pnlControls, "btnStartManualSplit", startManualSplitCaption(), {292, 8, 97, 25});
    btnGlobalSplit = flatButton(pnlControls, "btnGlobalSplit", QStringLiteral("Global Split"), {400, 8, 81, 25});
    btnSplitSettings = flatButton(pnlControls, "btnSplitSettings", QStringLiteral("Split Settings"), {488, 8, 81, 25});
    btnAbout = flatButton(pnlControls, "btnAbout", QStringLiteral("About"), {584, 8, 81, 25});
    btnExit = flatButton(pnlControls, "btnExit", QStringLiteral("Exit"), {676, 8, 81, 25});
    btnStartManualSplit->setEnabled(false);
    btnGlobalSplit->setEnabled(false);

    Bevel1 = bevel(pnlControls, "Bevel1", 96, 4);
    Bevel2 = bevel(pnlControls, "Bevel2", 284, 3);
    Bevel3 = bevel(pnlControls, "Bevel3", 576, 3);

    connect(btnImportData, &QPushButton::clicked, this, &TfrmMain::btnImportDataClick);
    connect(btnSaveGrid, &QPushButton::clicked, this, &TfrmMain::btnSaveGridClick);
    connect(btnClearGrid, &QPushButton::clicked, this, &TfrmMain::btnClearGridClick);
    connect(btnStartManualSplit, &QPushButton::clicked, this, &TfrmMain::btnStartManualSplitClick);
    connect(btnGlobalSplit, &QPushButton::clicked, this, &TfrmMain::btnGlobalSplitClick);
    connect(btnSplitSettings, &QPushButton::clicked, this, &TfrmMain::btnSplitSettingsClick);
    connect(btnAbout, &QPushButton::clicked, this, &TfrmMain::btnAboutClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrmMain::btnExitClick);
}

void TfrmMain::buildAboutPanel()
{
    pnlAbout = new CaptionPanel(QStringLiteral("About"), false, this);
    pnlAbout->setObjectName(QStringLiteral("pnlAbout"));
    pnlAbout->setGeometry(242, 46, 429, 415);
    pnlAbout->hide();

    Image1 = new QLabel(pnlAbout);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(4, 28, 417, 353);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(TSplashScreen::ProgramPicture());

    btnAbouOK = flatButton(pnlAbout, "btnAbouOK", QStringLiteral("OK"), {1, 383, 421, 25});
    connect(btnAbouOK, &QPushButton::clicked, this, &TfrmMain::btnAbouOKClick);
}

void TfrmMain::setTabOrders()
{
    const QList<QWidget *> bar{btnImportData, btnSaveGrid, btnClearGrid, btnStartManualSplit,
                               btnGlobalSplit, btnSplitSettings, btnAbout, btnExit};
    for (qsizetype i = 1; i < bar.size(); ++i)
        setTabOrder(bar[i - 1], bar[i]);
    setTabOrder(btnImportDataFromFile, Textbox);
    setTabOrder(Textbox, btnImportDataFromTextbox);
}

QString TfrmMain::startManualSplitCaption() { return QStringLiteral("Start Manual Split"); }
QString TfrmMain::stopManualSplitCaption() { return QStringLiteral("Stop Manual Split"); }

void TfrmMain::showError(const QString &text)
{
    Dialogs::error(this, text);
}

void TfrmMain::refreshGrid()
{
    Grid->refresh();
}

// ---------------------------------------------------------------------------
// Lifetime

void TfrmMain::FormCreate()
{
    PendingTwo = PendingThree = PendingFour = PendingFive = false;
    try {
        Engine->ClearLists();
        Settings->LoadSettings();
        ShowSettings();
    } catch (const QvError &e) {
        showError(e.message());
    }
    refreshGrid();
}

void TfrmMain::FormShow()
{
    if (SplashScreen) {
        delete SplashScreen;
        SplashScreen = nullptr;
    }
    activateWindow();
    Grid->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

bool TfrmMain::FormClose()
{
    // While a chain of popups holds typed percentages, the values from
    // before the chain are the settings to keep.
    const TSettings &toWrite = m_settingsBeforePopups ? *m_settingsBeforePopups : *Settings;
    for (;;) {
        try {
            toWrite.SaveSettings();
            return true;
        } catch (const QvError &e) {
            switch (Dialogs::writeFailed(this, e.message())) {
            case Dialogs::WriteFailure::Retry:
                continue;
            case Dialogs::WriteFailure::Discard:
                return true;
            case Dialogs::WriteFailure::Stay:
                return false;
            }
            return false;
        }
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (FormClose()) {
        m_closing = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void TfrmMain::btnExitClick()
{
    close();
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (pnlControls)
        pnlControls->setGeometry(0, 0, width(), 41);
    if (Grid)
        Grid->setGeometry(0, 41, width(), qMax(0, height() - 41));
}

// ---------------------------------------------------------------------------
// Command bar and overlay panels

void TfrmMain::DisableCommandBar()
{
    for (QPushButton *b : {btnImportData, btnSaveGrid, btnClearGrid, btnStartManualSplit,
                           btnGlobalSplit, btnSplitSettings, btnAbout, btnExit})
        b->setEnabled(false);
}

void TfrmMain::EnableCommandBar()
{
    for (QPushButton *b : {btnImportData, btnSaveGrid, btnClearGrid, btnStartManualSplit,
                           btnGlobalSplit, btnSplitSettings, btnAbout, btnExit})
        b->setEnabled(true);
}

void TfrmMain::markIfIdle(CaptionPanel *panel)
{
    if (!btnStartManualSplit->isEnabled())
        panel->setTag(1);
}

void TfrmMain::closeOverlayPanel(CaptionPanel *panel, bool resetCaption)
{
    panel->hide();
    EnableCommandBar();
    if (panel->tag() == 1) {
        btnStartManualSplit->setEnabled(false);
        if (resetCaption)
            btnStartManualSplit->setText(startManualSplitCaption());
        btnGlobalSplit->setEnabled(false);
        panel->setTag(0);
    }
}

void TfrmMain::btnAboutClick()
{
    markIfIdle(pnlAbout);
    DisableCommandBar();
    pnlAbout->show();
    pnlAbout->raise();
}

void TfrmMain::btnAbouOKClick()
{
    closeOverlayPanel(pnlAbout, false);
}

void TfrmMain::btnClearGridClick()
{
    Engine->ClearLists();
    Engine->ClearGrid();
    refreshGrid();
    btnStartManualSplit->setEnabled(false);
    btnStartManualSplit->setText(startManualSplitCaption());
    btnGlobalSplit->setEnabled(false);
}

void TfrmMain::btnSaveGridClick()
{
    QString name = Dialogs::saveFileName(this, QStringLiteral("Export to Excel File"),
                                         QStringLiteral("Excel File (*.xls)"), m_saveName);
    if (name.isEmpty())
        return;
    m_saveName = name;

    // The extension runs from the last dot, unless a folder separator comes
    // after it.
    const qsizetype cut = qMax(name.lastIndexOf(QLatin1Char('.')), name.lastIndexOf(QLatin1Char('/')));
    const QString extension = (cut >= 0 && name.at(cut) == QLatin1Char('.')) ? name.mid(cut) : QString();
    if (extension != QLatin1String(".xls")) {
        name += QLatin1String(".xls");
        m_saveName = name;
    }

    try {
        SaveGridAsXls(Engine->grid(), name);
    } catch (const QvError &e) {
        showError(e.message());
    }
}

// ---------------------------------------------------------------------------
// Grid painting

void TfrmMain::GridDrawCell(QPainter &painter, int ACol, int ARow, const QRect &Rect)
{
    const SplitGrid &grid = Engine->grid();
    const QString &text = grid.cell(ACol, ARow);

    const QFontMetrics metrics = painter.fontMetrics();
    const int textWidth = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
    const QPoint offset = CentredTextOffset(Rect.width(), Rect.height(), textWidth, metrics.height());

    // The prepared fill stays when no rule applies or a colour text names no
    // colour.
    QColor fill = painter.brush().color();
    if (const std::optional<QColor> ruled = CellFillColor(DecideCellFill(*Engine, Settings->splitRules(), ACol, ARow), *Settings))
        fill = *ruled;

    painter.fillRect(Rect, fill);
    if (!text.isEmpty()) {
        painter.setPen(Qt::black);
        painter.setClipRect(Rect);
        const QRect textRect(Rect.left() + offset.x(), Rect.top() + offset.y(), textWidth, metrics.height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
    }
    painter.setPen(fill);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(Rect.adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------
// Files dropped on the window

bool TfrmMain::loadDroppedFile(const QString &path)
{
    if (!pnlImportData->isVisible()) {
        if (!btnImportData->isEnabled())
            return false;
        btnImportDataClick();
    }
    try {
        Textbox->setImportText(LoadImportFile(path));
    } catch (const QvError &e) {
        showError(e.message());
        return false;
    }
    pnlImportData->raise();
    Textbox->setFocus(Qt::OtherFocusReason);
    return true;
}

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    const bool usable = pnlImportData->isVisible() || btnImportData->isEnabled();
    if (usable && !ImportTextbox::droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfrmMain::dropEvent(QDropEvent *event)
{
    const QString file = ImportTextbox::droppedFile(event->mimeData());
    if (file.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    loadDroppedFile(file);
}
