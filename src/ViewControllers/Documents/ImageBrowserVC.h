#pragma once
// The popover with which the Items screen adds a document or photo to an item, replaces a
// document's file or edits its details: the document form beside the media browser, whose
// source buttons choose a file (an open panel) or the Pictures folder. A camera still comes in
// from the Items screen's camera popover.

#include "ViewControllers/Documents/ZRDocumentFormVC.h"

#include <functional>

class ZRMediaLibraryView;

class ImageBrowserVC : public ZRDocumentFormVC
{
    Q_OBJECT

public:
    enum class MediaSource { Folder = 0, Pictures = 1 };

    explicit ImageBrowserVC(ZRData &store, QWidget *parent = nullptr);

    // The file dialog behind the folder button and the screen's "Replace a document": returns the
    // chosen file, or a null text when the user cancelled. Tests put their own in its place.
    using FileChooser = std::function<QString(QWidget *parent, const QString &title)>;
    static FileChooser &fileChooser();

    MediaSource mediaSource() const { return m_mediaSource; }

    void saveClick() { save(); }
    // The sources: an open panel titled "Add a document"; the Pictures folder in the grid.
    void folderClick();
    void photosClick();

    QPointer<QToolButton> folderButton;
    QPointer<QToolButton> photosButton;
    QPointer<ZRMediaLibraryView> mediaBrowser;

protected:
    void showEvent(QShowEvent *event) override;
    // The grid lets go of the picture picked before, so a click on it picks it again.
    void dropTaken() override;

private:
    void selectSourceButton(MediaSource source);
    void imageBrowserSelectionDidChange(const QString &path);
    // A source is being chosen here: the sources chosen before, a drop still being read among
    // them, give way. Returns the choice's number.
    quint64 newSourceChoice();

    MediaSource m_mediaSource = MediaSource::Pictures;
    bool m_focusedOnce = false;
    quint64 m_sourceChoices = 0; // counts the sources chosen, so a picture read late gives way
};
