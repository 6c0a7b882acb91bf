#pragma once
// The Reports screen: a bar of seven report tiles, the filters by location, category, collection
// and tag, a tab of options per kind with its make-report button, and the preview of the chosen
// kind's report with paging, zoom, one or two pages, print, save and e-mail.
//
// Making a report copies what it needs of the data set on the main thread (the print view),
// writes the PDF on a worker behind the progress overlay, and then shows it. The filters live
// in memory only: a filter that no report has used gives way, at the next showing, to the one
// the last report used.

#include "Model/ZRM_ActivityRecords.h"
#include "Model/ZRM_OrganiserRecords.h"
#include "ViewControllers/Reports/Print/ZRReportKinds.h"
#include "Views/ZRColoredRotationView.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class KWTPopover;
class QCheckBox;
class QFile;
class QComboBox;
class QLabel;
class QLineEdit;
class QPdfDocument;
class QPdfView;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class ReportImageView;
class ZRData;
class ZRSegmentedControl;
class ZRTwoUpPdfView;

// The screen's background.
class ReportsView : public ZRColoredRotationView
{
    Q_OBJECT
public:
    explicit ReportsView(QWidget *parent = nullptr) : ZRColoredRotationView(parent) {}
};

class ReportsViewController : public ReportsView
{
    Q_OBJECT

public:
    static constexpr int REPORT_BAR_HEIGHT = 170;

    explicit ReportsViewController(ZRData &store, QWidget *parent = nullptr);
    ~ReportsViewController() override;

    int selectedReportID() const { return m_selectedReportID; }

    // The chosen filter records (none: all) and the IDs the last report used.
    ZRMAssetLocationPtr selectedLocationRow() const { return m_selectedLocationRow; }
    ZRM_RoomsPtr selectedRoomRow() const { return m_selectedRoomRow; }
    ZRM_CollectionsPtr selectedCollectionRow() const { return m_selectedCollectionRow; }
    ZRM_TagsPtr selectedTagRow() const { return m_selectedTagRow; }
    ZRM_ContactPtr selectedHeirRow() const { return m_selectedHeirRow; }
    ZRM_PackingListPtr selectedPackingRow() const { return m_selectedPackingRow; }
    QString filterLocationID() const { return m_filterLocationID; }
    QString filterPackingID() const { return m_filterPackingID; }
    // The name of the image beside the tag filter.
    QString tagImageName() const { return m_tagImageName; }
    // The image for a tag colour name ("BLUE" → "blueBtnS"); "whiteBtnN" for none or another.
    static QString tagImageFor(const ZRM_TagsPtr &tag);

    // The request the kind's tab makes now (the screen's choices and the kind's options).
    ZRReportRequest requestFor(ZRReportKind kind) const;
    // The kind's report file in the application's reports folder.
    static QString reportFilePath(ZRReportKind kind);

    // How the preview asks where to save and how it hands a report to the mail program; tests
    // replace them.
    static std::function<QString(QWidget *, const QString &title, const QString &proposedName)> saveFileChooser;
    static std::function<bool(const QString &program, const QStringList &arguments)> startDetached;
    // The e-mail command: xdg-email with the subject and the attachment where it is installed
    // (`xdgEmail` its path), else none and the mailto: address opens.
    static QStringList mailCommand(const QString &xdgEmail, const QString &subject, const QString &path);
    // The size of the picture a report page is printed from, for a page that covers `dots` of a
    // printer of `resolution` dots per inch: no finer than ZRPrintViewController::kPrintDpi.
    static QSize printPictureSize(const QSize &dots, int resolution);
    // The pages to print (the first is 0), in the order they go to the printer: `from` to `to` - 1,
    // the last first when `reverse`, `copies` times over (one whole copy after the other when
    // `collate`, else each page `copies` times before the next). The print dialog leaves the
    // order, and the copies of a PDF file or of a printer that makes none itself, to the program.
    static QList<int> printedPageOrder(int from, int to, int copies, bool collate, bool reverse);

    // --- Actions (the screen's own controls send them) -------------------------------------
    void reportChanged(int reportID);
    // Makes the filters' pop-ups from the data set, each on the last report's choice (as at every
    // showing) or, with `keepShown`, on the one it shows; a record gone gives way to the all entry.
    void setFilters(bool keepShown = false);
    void generateReport(ZRReportKind kind);

    // The preview.
    void setDefaultPDFViewForReportType(int type);
    void pdfPageUp();
    void pdfPageDown();
    void zoomInClick();
    void zoomOutClick();
    void zoomOneClick();
    void singlePageClick();
    void doublePageClick();
    void printReport();
    void savePdfToFileClick();
    void emailreportClick();

    // What the preview shows: the page shown (0-based), the scale, two pages side by side.
    int currentPage() const;
    double scaleFactor() const;
    bool isTwoUp() const { return m_twoUp; }
    bool showsReport() const { return m_showsReport; }
    QPdfDocument *document() const { return m_document; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildReportBar(QWidget *bar);
    QWidget *buildParameters();
    QWidget *buildPreview();
    QWidget *buildTab(ZRReportKind kind);
    void setCustomFieldCaptions();
    void r1_fieldSegmentChanged();
    void r1_customSegmentChanged();
    void heirOptionChanged();
    void locationChangeAction();
    void roomChangeAction();
    void collectionChangeAction();
    void tagChangeAction();
    void packingListChangeAction();
    void heirChangeAction();
    void showDocument(const QString &path);
    void pdfPageChanged();
    void pdfDisplayModeChanged();
    void goToPage(int page);
    void zoomTo(double zoom);
    void finishReport(ZRReportKind kind, const std::optional<QString> &failure);
    void showMessageAt(QWidget *anchor, const QString &text);
    // Whether `path` is a file of the data set (the data file, a document, a log), which a report
    // must never replace; then says so at `anchor`.
    bool refuseFileOfTheDataSet(const QString &path, QWidget *anchor);

    ZRData &m_store;
    int m_selectedReportID = 1;
    QString m_filterLocationID, m_filterRoomID, m_filterCollectionID, m_filterTagID, m_filterHeirID,
        m_filterPackingID;
    ZRMAssetLocationPtr m_selectedLocationRow;
    ZRM_RoomsPtr m_selectedRoomRow;
    ZRM_CollectionsPtr m_selectedCollectionRow;
    ZRM_TagsPtr m_selectedTagRow;
    ZRM_ContactPtr m_selectedHeirRow;
    ZRM_PackingListPtr m_selectedPackingRow;
    QString m_tagImageName = QStringLiteral("whiteBtnN");
    bool m_twoUp = false;
    bool m_showsReport = false;
    // The report file the preview shows (when m_showsReport).
    QString m_shownPath;
    QPointer<KWTPopover> m_message;

    QSplitter *horizontalSplitView = nullptr;
    QList<ReportImageView *> m_tiles;
    QList<QLabel *> m_tileLabels;
    QTabWidget *reportParamsTabView = nullptr;
    QComboBox *locNamesPopup = nullptr;
    QComboBox *roomNamesPopup = nullptr;
    QComboBox *collectionNamesPopup = nullptr;
    QComboBox *tagNamesPopup = nullptr;
    QComboBox *heirNamesPopup = nullptr;
    QComboBox *packingListsPopup = nullptr;
    QLabel *tagImage = nullptr;
    QList<QPushButton *> m_makeButtons;
    QHash<QString, QWidget *> m_controls; // the tabs' option controls by name
    QFile *m_emptyFile = nullptr;

    QPdfDocument *m_document = nullptr;
    QPdfView *pdfView = nullptr;
    ZRTwoUpPdfView *m_twoUpView = nullptr;
    QLabel *pageNumberLabel = nullptr;
    QLabel *pageLabel = nullptr;
    QToolButton *pageUpButton = nullptr;
    QToolButton *pageDnButton = nullptr;
    QToolButton *zoomInBtn = nullptr;
    QToolButton *zoomOutBtn = nullptr;
    QToolButton *zoomOneBtn = nullptr;
    QToolButton *singlePageViewBtn = nullptr;
    QToolButton *doublePageViewBtn = nullptr;
    QToolButton *printButton = nullptr;
    QToolButton *savePdfToFile = nullptr;
    QToolButton *emailReport = nullptr;
};
