#pragma once
// Every notification name the program posts or observes, in one place.

#include <QString>

namespace ZRNotification {
// The store and the records.
inline const QString dataReFetched = QStringLiteral("dataReFetched");
inline const QString AssetCategorySave = QStringLiteral("AssetCategorySave");
inline const QString NewInventoryRecordSave = QStringLiteral("NewInventoryRecordSave");
inline const QString JournalCategorySave = QStringLiteral("JournalCategorySave");
inline const QString LoanCategorySave = QStringLiteral("LoanCategorySave");
// After a loan was saved, its loan as the object: the lists of loaned items follow.
inline const QString LoansUpdated = QStringLiteral("LoansUpdated");
// After the save of a confirmed loan deletion.
inline const QString LoanDeleted = QStringLiteral("LoanDeleted");
inline const QString PListRecordSave = QStringLiteral("PListRecordSave");
inline const QString EventsSave = QStringLiteral("EventsSave");
inline const QString DashboardEventChange = QStringLiteral("DashboardEventChange");
// The hourly timer found the local date changed since its last tick: what depends on today
// (overdue loans, expiring warranties, passed events) follows.
inline const QString DayChanged = QStringLiteral("DayChanged");
inline const QString AddNewRecord = QStringLiteral("AddNewRecord");
inline const QString zrRecordSave = QStringLiteral("zrRecordSave");
// The organisers' record editors saved: after "dataReFetched".
inline const QString RoomsSave = QStringLiteral("RoomsSave");
inline const QString CollectionsSave = QStringLiteral("CollectionsSave");
inline const QString ContactsSave = QStringLiteral("ContactsSave");
inline const QString TagRecordSave = QStringLiteral("TagRecordSave");
inline const QString LocRecordSave = QStringLiteral("LocRecordSave");
inline const QString JumpToItem = QStringLiteral("JumpToItem");
// A document popover or the image editor saved a document.
inline const QString DocRecordSave = QStringLiteral("DocRecordSave");
// The Items screen saved a change to an item's documents that may change its picture (a
// document or its file deleted, another primary document): every screen's item rows follow.
inline const QString ItemPictureChanged = QStringLiteral("ItemPictureChanged");
// The camera's still for a new document, and for the selected document's replacement.
inline const QString imageCaptureDone = QStringLiteral("imageCaptureDone");
inline const QString imageCaptureModifyDone = QStringLiteral("imageCaptureModifyDone");

// Pickers, editors and panels.
inline const QString GenericSelectSelected = QStringLiteral("GenericSelectSelected");
inline const QString GenericSelectClosed = QStringLiteral("GenericSelectClosed");
inline const QString BULKImporterImport = QStringLiteral("BULKImporterImport");
inline const QString BULKImporterClose = QStringLiteral("BULKImporterClose");
inline const QString ExchangeRateParserDone = QStringLiteral("ExchangeRateParserDone");
inline const QString ExchangeRateFetchAgain = QStringLiteral("ExchangeRateFetchAgain");
inline const QString CategoryValueEditFinished = QStringLiteral("CategoryValueEditFinished");
inline const QString TableTextFieldEditFinished = QStringLiteral("TableTextFieldEditFinished");
inline const QString ItemFilterChangeEvent = QStringLiteral("ItemFilterChangeEvent");
// Asks the line chart to reread its settings.
inline const QString LineChartSettingsChange = QStringLiteral("LineChartSettingsChange");
// The album's options popover changed a setting.
inline const QString albumSearchSettingsChanged = QStringLiteral("albumSearchSettingsChanged");
// The line chart's settings and tag filter popovers.
inline const QString TagFilterChanged = QStringLiteral("TagFilterChanged");
inline const QString AreaChart = QStringLiteral("AreaChart");
inline const QString LineWidth = QStringLiteral("LineWidth");
inline const QString PlotSymbol = QStringLiteral("PlotSymbol");
// A chart point's info button asks for its value snapshot (object: a ZRDetailRecordInfo).
inline const QString ZR_SHOW_DETAILS = QStringLiteral("ZR_SHOW_DETAILS");

// The shell's commands.
inline const QString zrPrintClose = QStringLiteral("zrPrintClose");
inline const QString PrintNotification = QStringLiteral("PrintNotification");
inline const QString DeleteAllZRPROData = QStringLiteral("DeleteAllZRPROData");
inline const QString RestoreAllZRPROData = QStringLiteral("RestoreAllZRPROData");
inline const QString LoadSampleData = QStringLiteral("LoadSampleData");

// Confirmed deletions, posted by the confirm popovers.
inline const QString PListDelete = QStringLiteral("PListDelete");
inline const QString CategoryDelete = QStringLiteral("CategoryDelete");
inline const QString JournalDelete = QStringLiteral("JournalDelete");
inline const QString EventsDelete = QStringLiteral("EventsDelete");
inline const QString LoanDeleteRequest = QStringLiteral("LoanDeleteRequest");
inline const QString LocDelete = QStringLiteral("LocDelete");
inline const QString TagDelete = QStringLiteral("TagDelete");
inline const QString zrRecordDelete = QStringLiteral("zrRecordDelete");
inline const QString ImageCLoseConfirm = QStringLiteral("ImageCLoseConfirm");
// Set by the openers of the kinds whose name comes from the opener.
inline const QString CollectionsDelete = QStringLiteral("CollectionsDelete");
inline const QString RoomsDelete = QStringLiteral("RoomsDelete");
inline const QString ContactsDelete = QStringLiteral("ContactsDelete");
inline const QString DeleteDocAssociatedFile = QStringLiteral("DeleteDocAssociatedFile");
inline const QString DocDelete = QStringLiteral("DocDelete");
inline const QString DocDeleteFromAlbum = QStringLiteral("DocDeleteFromAlbum");

// A rotate gesture over a rotation view: the step in degrees (a double) as the object. Only the
// pie chart observes one ("PieRotation_A").
inline const QString PieRotation = QStringLiteral("PieRotation");
inline const QString PieRotation_ZR = QStringLiteral("PieRotation_ZR");
inline const QString PieRotation_A = QStringLiteral("PieRotation_A");
inline const QString PieRotation_L = QStringLiteral("PieRotation_L");

// The item-value pie: its background's size changed; its item filter popover made a choice (the
// pie reads it from the popover); a mouse event over its chart, with "type" ("mouseDown",
// "mouseDragged", "mouseUp", "mouseMoved"), "x", "y" and "button" in the user info.
inline const QString BigPieChartViewResized = QStringLiteral("BigPieChartViewResized");
inline const QString PieChartItemFilterChangeEvent = QStringLiteral("PieChartItemFilterChangeEvent");
inline const QString TalvexMouseHit = QStringLiteral("TalvexMouseHit");
} // namespace ZRNotification
