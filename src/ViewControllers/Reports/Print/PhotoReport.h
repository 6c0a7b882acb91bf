#pragma once
// The photo and document report: after the title page, the pictures of the item documents of the
// chosen kind, three to a row with the item's and the document's name under each, grouped under
// a header per location name and, inside it, per category name.

#include "Model/ZRM_DocumentRecords.h"
#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

#include <map>

class ZRData;

// Which documents the report shows; any other number counts as every document.
enum class ZRPhotoDocumentChoice {
    All = 0,
    Photos = 1,
    Documents = 2,
    Receipts = 3,
    OnePerItem = 4, // the item's main document, else its first, of any kind
};

struct PhotoRoomGroup
{
    QString roomName;                               // the first document's; null for "(undefined)"
    QList<ZRM_InventoryDocumentExPtr> documents;    // in the order they were read
};

struct PhotoLocationGroup
{
    QString locationName;                           // the first document's; null for "(undefined)"
    std::map<QString, PhotoRoomGroup> rooms;        // by category name, case-sensitive order
};

class PhotoReport : public ZRReportPrintView
{
public:
    // Reads the data set (under its lock) into the report's own copies; the pictures themselves
    // are read from their files only when a page is drawn.
    PhotoReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles, const ZRReportFilter &filter,
                int documentType);

    ZRPhotoDocumentChoice documentType() const { return m_documentType; }
    const std::map<QString, PhotoLocationGroup> &groups() const { return m_groups; }
    // The width of a picture cell: three cells and their gaps fill the page less the margins.
    double cellWidth() const;

    // The picture rows, in points; the headers step as in the other grouped reports
    // (zrreport::GroupedLayout).
    static constexpr int maxImageH = 150;
    static constexpr int imageHSpacing = 10;
    static constexpr int imageVSpacing = 35;
    static constexpr int headerStartX = 15;
    static constexpr int rowPitch = maxImageH + zrreport::GroupedLayout::itemSpacing + imageVSpacing;     // 188
    static constexpr int rowNeed = maxImageH + 20 + zrreport::GroupedLayout::itemSpacing + imageVSpacing; // 208

    // Where the walk puts each header and picture cell. The page count and the drawing both come
    // from this one walk, so the footers count exactly the pages that are drawn.
    struct Block
    {
        enum Kind { Location, Room, Cell } kind = Cell;
        int page = 1;
        int y = 0;      // headers: the line's y; cells: the row's top
        double x = 0;   // cells: the left edge
        QString text;   // headers: the heading
        ZRM_InventoryDocumentExPtr document; // cells
    };
    QList<Block> walk() const;

protected:
    int countPages() const override;
    void layoutBody() override;

private:
    void addDocument(const ZRM_InventoryDocumentExPtr &copy);

    ZRPhotoDocumentChoice m_documentType = ZRPhotoDocumentChoice::All;
    std::map<QString, PhotoLocationGroup> m_groups;
};
