#include "Model/ZRZipArchive.h"

#include "Model/ZRClock.h"
#include "Model/ZRRegularFiles.h"
#include "Model/ZRText.h"
#include "Model/ZRWriteFailures.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <future>
#include <numeric>
#include <optional>

namespace {

// Input is cut into blocks that deflate independently (each primed with the 32 KiB before it,
// so the ratio stays that of one stream) and are joined with sync flushes into one stream.
constexpr qint64 kBlockSize = 1024 * 1024;
constexpr qint64 kDictionarySize = 32 * 1024;
constexpr int kDeflateLevel = 9;
constexpr int kMemLevel = 8;
constexpr uLong kMadeByUnix = (3 << 8) | 45;
constexpr qint64 kReadChunk = 256 * 1024;
// The fixed part of a central directory header, before its name, extra field and comment.
constexpr int kCentralHeaderSize = 46;
// An archive claiming more entries than this is not one of ours.
constexpr qsizetype kMaxEntries = 1000000;

// The little-endian number of `width` bytes at `at`.
quint64 littleEndian(const QByteArray &bytes, qsizetype at, int width)
{
    quint64 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// minizip sees a QIODevice through these callbacks; the device is opened and closed by us.
struct IoStream
{
    QIODevice *device = nullptr;
    bool failed = false;
    int errorNumber = 0; // errno of the first failed write
};

voidpf ZCALLBACK ioOpen(voidpf, const void *filename, int)
{
    return const_cast<void *>(filename);
}

uLong ZCALLBACK ioRead(voidpf, voidpf stream, void *buffer, uLong size)
{
    auto *io = static_cast<IoStream *>(stream);
    const qint64 n = io->device->read(static_cast<char *>(buffer), qint64(size));
    if (n < 0) {
        io->failed = true;
        return 0;
    }
    return uLong(n);
}

uLong ZCALLBACK ioWrite(voidpf, voidpf stream, const void *buffer, uLong size)
{
    auto *io = static_cast<IoStream *>(stream);
    errno = 0;
    if (!zrwrite::writeAll(*io->device, static_cast<const char *>(buffer), qint64(size))) {
        if (!io->failed)
            io->errorNumber = errno;
        io->failed = true;
        return 0;
    }
    return size;
}

ZPOS64_T ZCALLBACK ioTell(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<IoStream *>(stream)->device->pos());
}

long ZCALLBACK ioSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *io = static_cast<IoStream *>(stream);
    qint64 target = qint64(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        target += io->device->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        target += io->device->size();
    if (target < 0 || !io->device->seek(target)) {
        io->failed = true;
        return -1;
    }
    return 0;
}

int ZCALLBACK ioClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK ioError(voidpf, voidpf stream)
{
    return static_cast<IoStream *>(stream)->failed ? 1 : 0;
}

zlib_filefunc64_def ioFunctions()
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = ioOpen;
    functions.zread_file = ioRead;
    functions.zwrite_file = ioWrite;
    functions.ztell64_file = ioTell;
    functions.zseek64_file = ioSeek;
    functions.zclose_file = ioClose;
    functions.zerror_file = ioError;
    return functions;
}

struct DeflatedBlock
{
    QByteArray bytes;
    uLong crc = 0;
    qint64 length = 0;
    bool ok = true;
    bool stored = false; // `bytes` are the input itself
};

// How a block goes into the archive. A file of a kind that is already compressed is stored as it
// is; any other file is deflated, unless its first block shows that deflating gains next to
// nothing (it is then stored too, and its later blocks with it).
enum class BlockMode { Deflate, Store, Probe };

// Deflate must save at least this share of a file's first block for the file to be deflated.
constexpr qint64 kMinSavingPercent = 2;

bool savesEnough(qint64 inputLength, qint64 deflatedLength)
{
    return deflatedLength * 100 <= inputLength * (100 - kMinSavingPercent);
}

// Photos, documents and archives that deflate would only spend time on.
bool isCompressedKind(const QString &name)
{
    static const QStringList kinds = {
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("heic"),
        QStringLiteral("heif"), QStringLiteral("pdf"), QStringLiteral("zip"), QStringLiteral("gif"),
        QStringLiteral("webp"), QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
        QStringLiteral("m4a"), QStringLiteral("mp3"), QStringLiteral("gz"), QStringLiteral("xz"),
        QStringLiteral("bz2"), QStringLiteral("7z")};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QStringView suffix = QStringView(name).sliced(dot + 1);
    for (const QString &kind : kinds)
        if (suffix.compare(kind, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A block that is stored as it is (minizip works out the checksum of a stored entry as it goes).
DeflatedBlock storedBlock(const QByteArray &data, qint64 offset, qint64 length)
{
    DeflatedBlock block;
    block.length = length;
    block.stored = true;
    block.bytes = offset == 0 && length == data.size() ? data : data.sliced(offset, length);
    return block;
}

// One block of an entry: `input` deflated on its own, primed with the bytes before it.
DeflatedBlock deflateBlock(QByteArrayView input, QByteArrayView dictionary, bool last)
{
    DeflatedBlock block;
    block.length = input.size();
    block.crc = crc32(0L, reinterpret_cast<const Bytef *>(input.data()), uInt(input.size()));
    z_stream stream{};
    if (deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        block.ok = false;
        return block;
    }
    if (!dictionary.isEmpty())
        deflateSetDictionary(&stream, reinterpret_cast<const Bytef *>(dictionary.data()), uInt(dictionary.size()));
    block.bytes.resize(qsizetype(deflateBound(&stream, uLong(input.size()))) + 64);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    stream.avail_in = uInt(input.size());
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        if (stream.total_out == uLong(block.bytes.size()))
            block.bytes.resize(block.bytes.size() * 2);
        stream.next_out = reinterpret_cast<Bytef *>(block.bytes.data()) + stream.total_out;
        stream.avail_out = uInt(block.bytes.size() - qsizetype(stream.total_out));
        const int rc = deflate(&stream, flush);
        if (rc == Z_STREAM_ERROR) {
            block.ok = false;
            break;
        }
        if (last ? rc == Z_STREAM_END : (stream.avail_in == 0 && stream.avail_out != 0))
            break;
    }
    block.bytes.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return block;
}

// minizip refuses an archive without entries; it is a valid one all the same (its end record,
// behind an optional comment, says zero entries and an empty central directory).
bool isEmptyArchive(QIODevice *device)
{
    constexpr qint64 kEndRecord = 22;
    const qint64 size = device->size();
    if (size < kEndRecord || size > kEndRecord + 0xffff || !device->seek(0))
        return false;
    const QByteArray bytes = device->readAll();
    const qsizetype at = bytes.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    if (at < 0 || at + kEndRecord > bytes.size())
        return false;
    auto field = [&](int offset, int length) {
        quint32 value = 0;
        for (int i = length - 1; i >= 0; --i)
            value = value << 8 | quint8(bytes[at + offset + i]);
        return value;
    };
    return field(8, 2) == 0 && field(10, 2) == 0 && field(12, 4) == 0;
}

bool needsUtf8Flag(const QByteArray &name)
{
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// An archive being written is named "<archive>.<tag>.part", the tag a random number written in
// this many lower-case hex digits; the writer makes such names and isTemporaryName() knows them.
constexpr int kPartTagDigits = 8;
constexpr QLatin1String kPartSuffix(".part");

QString partName(const QString &path, quint32 tag)
{
    return path + QLatin1Char('.') + QString::number(tag, 16).rightJustified(kPartTagDigits, QLatin1Char('0'))
           + kPartSuffix;
}

} // namespace

// --- Writer ---------------------------------------------------------------------------------

struct ZRZipWriter::Private
{
    // One item of the write queue: a block of an entry being compressed on the pool, or an entry
    // whose bytes are still being made (it turns into its blocks once they are there).
    struct Pending
    {
        std::shared_future<DeflatedBlock> block;
        std::shared_future<QByteArray> later;
        QByteArray name;
        bool first = false;
        bool last = false;
        bool keep = false;     // part of the entry kept for reuse
    };

    // The last entry added from memory, with its compressed form: the data file usually holds the
    // same bytes as the data set's entry, and is then not compressed a second time.
    struct Kept
    {
        std::shared_future<QByteArray> data;
        QList<QByteArray> compressed;
        uLong crc = 0;
        bool complete = false;
    } kept;

    QString path;
    QFile file;                // a new file beside the target, renamed over it on commit
    QString temporaryPath;
    bool ownsFile = false;     // the temporary file exists and is ours to remove
    QString openError;
    IoStream io;
    zipFile zip = nullptr;
    QThreadPool pool;
    std::deque<Pending> pending;
    qsizetype maxPending = 8;
    // While an entry's bytes are still being made, the files behind it may compress this far ahead.
    qsizetype maxPendingWhileWaiting = 48;
    QString failure;           // the first failure, kept for every later call
    quint64 entryCount = 0;
    // The entry being written.
    uLong entryCrc = 0;
    quint64 entrySize = 0;
    bool entryStored = false;

    explicit Private(const QString &p) : path(p) {}

    // Created with the usual permissions (0666 less the umask), as any new file of the user.
    bool createTemporary()
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString name = partName(path, QRandomGenerator::global()->generate());
            const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                openError = zrwrite::failureText(name, errno);
                return false;
            }
            temporaryPath = name;
            ownsFile = true;
            // minizip buffers already; a second buffer would only copy every byte once more.
            if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
                ::close(fd);
                openError = file.errorString();
                return false;
            }
            return true;
        }
        openError = QStringLiteral("no free temporary name");
        return false;
    }

    // The blocks share `data` and `dictionary` (no copies); each is deflated (or, when stored,
    // checksummed) on the pool. A probe is deflated and turns into a stored block when that saves
    // too little.
    Pending block(const QByteArray &name, QByteArray data, qint64 offset, qint64 length, QByteArray dictionary,
                  bool first, bool last, bool keep, BlockMode mode = BlockMode::Deflate)
    {
        auto task = std::make_shared<std::packaged_task<DeflatedBlock()>>(
            [data = std::move(data), dictionary = std::move(dictionary), offset, length, last, mode] {
                if (mode == BlockMode::Store)
                    return storedBlock(data, offset, length);
                const QByteArrayView all(data);
                const qint64 primed = qMin(offset, kDictionarySize);
                const QByteArrayView before = offset > 0 ? all.sliced(offset - primed, primed)
                                                         : QByteArrayView(dictionary).last(qMin(qint64(dictionary.size()), kDictionarySize));
                DeflatedBlock deflated = deflateBlock(all.sliced(offset, length), before, last);
                if (mode == BlockMode::Probe && deflated.ok && !savesEnough(length, deflated.bytes.size()))
                    return storedBlock(data, offset, length);
                return deflated;
            });
        Pending p;
        p.block = task->get_future().share();
        p.name = name;
        p.first = first;
        p.last = last;
        p.keep = keep;
        pool.start([task] { (*task)(); });
        return p;
    }

    // Replaces the entry at the front, whose bytes are now there, by its blocks.
    bool expandFront()
    {
        Pending entry = std::move(pending.front());
        pending.pop_front();
        QByteArray data;
        try {
            data = entry.later.get();
        } catch (const std::exception &e) {
            return fail(QString::fromUtf8(e.what()));
        }
        if (entry.keep) {
            kept.compressed.clear();
            kept.complete = false;
        }
        std::deque<Pending> blocks;
        qint64 offset = 0;
        do {
            const qint64 length = qMin(kBlockSize, data.size() - offset);
            const bool last = offset + length >= data.size();
            blocks.push_back(block(entry.name, data, offset, length, QByteArray(), offset == 0, last, entry.keep));
            offset += length;
        } while (offset < data.size());
        pending.insert(pending.begin(), std::make_move_iterator(blocks.begin()), std::make_move_iterator(blocks.end()));
        return true;
    }

    bool openEntry(const QByteArray &name, bool stored = false)
    {
        zip_fileinfo info{};
        const QDateTime now = ZRClock::now().toLocalTime();
        info.tmz_date.tm_sec = uInt(now.time().second());
        info.tmz_date.tm_min = uInt(now.time().minute());
        info.tmz_date.tm_hour = uInt(now.time().hour());
        info.tmz_date.tm_mday = uInt(now.date().day());
        info.tmz_date.tm_mon = uInt(now.date().month() - 1);
        info.tmz_date.tm_year = uInt(now.date().year());
        // Made on Unix, with plain file permissions: unzip then takes names as they are (UTF-8,
        // flagged so) instead of converting them from a DOS code page.
        info.external_fa = uLong(0100644) << 16;
        const uLong flags = needsUtf8Flag(name) ? (1u << 11) : 0u;
        const int rc = zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                               stored ? 0 : Z_DEFLATED, stored ? 0 : kDeflateLevel, stored ? 0 : 1, -MAX_WBITS,
                                               kMemLevel, Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByUnix, flags, 1);
        if (rc != ZIP_OK)
            return fail(zrwrite::causeFirst(writeError(), zrText("The entry \"%1\" could not be added to the archive.")
                                                              .arg(QString::fromUtf8(name))));
        ++entryCount;
        entryCrc = 0;
        entrySize = 0;
        entryStored = stored;
        return true;
    }

    // minizip 1.1 writes the zip64 end record only for an archive of 4 GB or more: one of 65,535
    // entries or more below that gets an end record whose counts are full (meaning "see the zip64
    // record") and no such record, which unzip reports as an error. The record and its locator go
    // in before the end record, which stays as it is.
    bool addMissingZip64EndRecord()
    {
        if (entryCount < 0xFFFF)
            return true;
        constexpr qint64 kEndRecord = 22;
        constexpr qint64 kLocator = 20;
        QFile written(temporaryPath);
        if (!written.open(QIODevice::ReadOnly))
            return fail(written.errorString());
        const qint64 endAt = written.size() - kEndRecord;
        const QByteArray end = endAt >= kLocator && written.seek(endAt - kLocator) ? written.read(kLocator + kEndRecord)
                                                                                    : QByteArray();
        if (end.size() != kLocator + kEndRecord || end.mid(kLocator, 4) != QByteArrayView("PK\x05\x06", 4))
            return fail(zrText("The end of the archive could not be read back."));
        if (end.startsWith(QByteArrayView("PK\x06\x07", 4)))
            return true; // written by minizip already
        QByteArray tail;
        auto put = [&tail](quint64 value, int width) {
            for (int i = 0; i < width; ++i)
                tail.append(char((value >> (8 * i)) & 0xFF));
        };
        const quint64 directorySize = littleEndian(end, kLocator + 12, 4);
        const quint64 directoryAt = littleEndian(end, kLocator + 16, 4);
        put(0x06064b50, 4);
        put(44, 8); // the size of the rest of the record
        put(kMadeByUnix, 2);
        put(45, 2); // the version that reads zip64
        put(0, 4);
        put(0, 4);
        put(entryCount, 8);
        put(entryCount, 8);
        put(directorySize, 8);
        put(directoryAt, 8);
        put(0x07064b50, 4);
        put(0, 4);
        put(quint64(endAt), 8);
        put(1, 4);
        tail.append(end.mid(kLocator));
        errno = 0;
        if (!file.seek(endAt) || !zrwrite::writeAll(file, tail.constData(), tail.size())) {
            if (!io.failed)
                io.errorNumber = errno;
            io.failed = true;
            return false;
        }
        return true;
    }

    bool writeCompressed(const QByteArray &name, const QByteArray &bytes)
    {
        if (!bytes.isEmpty() && zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) != ZIP_OK)
            return fail(zrwrite::causeFirst(writeError(), zrText("The entry \"%1\" could not be written.").arg(QString::fromUtf8(name))));
        return true;
    }

    // A stored entry is written through minizip's own path (not raw), which sums and counts it;
    // the size and checksum given here count for deflated entries only.
    bool closeEntry(const QByteArray &name)
    {
        if (zipCloseFileInZipRaw64(zip, entrySize, entryCrc) != ZIP_OK)
            return fail(zrwrite::causeFirst(writeError(), zrText("The entry \"%1\" could not be closed.").arg(QString::fromUtf8(name))));
        return true;
    }

    bool writeFront()
    {
        Pending p = std::move(pending.front());
        pending.pop_front();
        DeflatedBlock block = p.block.get();
        if (!failure.isEmpty())
            return false;
        if (!block.ok)
            return fail(zrText("The compression of \"%1\" failed.").arg(QString::fromUtf8(p.name)));
        if (p.first && !openEntry(p.name, block.stored))
            return false;
        if (block.stored != entryStored)
            return fail(zrText("The compression of \"%1\" failed.").arg(QString::fromUtf8(p.name)));
        if (!writeCompressed(p.name, block.bytes))
            return false;
        entryCrc = crc32_combine(entryCrc, block.crc, z_off_t(block.length));
        entrySize += quint64(block.length);
        if (p.keep)
            kept.compressed.append(block.bytes);
        if (!p.last)
            return true;
        if (p.keep) {
            kept.crc = entryCrc;
            kept.complete = true;
        }
        return closeEntry(p.name);
    }

    // Writes from the front until at most `keep` items wait; with keep > 0 an entry still being
    // made does not hold the caller up until the budget for compressing ahead is spent.
    bool drain(qsizetype keep)
    {
        while (qsizetype(pending.size()) > keep) {
            if (!failure.isEmpty())
                return false;
            Pending &front = pending.front();
            if (front.later.valid()) {
                const bool ready = front.later.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                if (!ready && keep > 0 && qsizetype(pending.size()) <= maxPendingWhileWaiting)
                    return true;
                if (!expandFront())
                    return false;
                continue;
            }
            if (!writeFront())
                return false;
        }
        return failure.isEmpty();
    }

    bool fail(const QString &reason)
    {
        if (failure.isEmpty())
            failure = reason;
        return false;
    }

    QString writeError() const
    {
        return zrwrite::failureText(file, path, io.errorNumber ? io.errorNumber : errno);
    }

    void waitForPending()
    {
        for (auto &p : pending) {
            if (p.block.valid())
                p.block.wait();
            if (p.later.valid())
                p.later.wait();
        }
        pending.clear();
    }

    // Writes an entry whose content equals the kept one by copying its compressed form.
    bool writeKeptCopy(const QByteArray &name)
    {
        if (!openEntry(name))
            return false;
        for (const QByteArray &bytes : kept.compressed)
            if (!writeCompressed(name, bytes))
                return false;
        entryCrc = kept.crc;
        entrySize = quint64(kept.data.get().size());
        return closeEntry(name);
    }

    // True when the file was written as a copy of the kept entry; false when it is not the same
    // (or on a failure, which is then in `failure`).
    bool addAsKeptCopy(const QByteArray &name, QFile &file)
    {
        if (!kept.data.valid())
            return false;
        QByteArray data;
        try {
            data = kept.data.get();
        } catch (const std::exception &) {
            return false; // the entry itself reports it
        }
        if (data.isEmpty() || file.size() != data.size())
            return false;
        const QByteArray content = file.readAll();
        if (content != data || !drain(0) || !kept.complete)
            return false;
        return writeKeptCopy(name);
    }
};

ZRZipWriter::ZRZipWriter(const QString &path) : d(std::make_unique<Private>(path))
{
    const int threads = qMax(1, QThread::idealThreadCount());
    d->pool.setMaxThreadCount(threads);
    d->maxPending = qsizetype(threads) * 3;
    d->maxPendingWhileWaiting = qMax(d->maxPending, qsizetype(48));
}

ZRZipWriter::~ZRZipWriter()
{
    cancel();
}

QString ZRZipWriter::temporaryPath() const
{
    return d->ownsFile ? d->temporaryPath : QString();
}

bool ZRZipWriter::isTemporaryName(const QString &fileName)
{
    static const QRegularExpression name(QStringLiteral("^.+\\.[0-9a-f]{%1}%2$")
                                             .arg(kPartTagDigits)
                                             .arg(QRegularExpression::escape(kPartSuffix)));
    return name.match(fileName).hasMatch();
}

bool ZRZipWriter::open(QString *error)
{
    if (!d->createTemporary()) {
        if (error)
            *error = zrwrite::causeFirst(d->openError, zrText("The backup file \"%1\" could not be created.").arg(d->path));
        cancel();
        return false;
    }
    d->io.device = &d->file;
    zlib_filefunc64_def functions = ioFunctions();
    d->zip = zipOpen2_64(&d->io, APPEND_STATUS_CREATE, nullptr, &functions);
    if (!d->zip) {
        cancel();
        if (error)
            *error = zrText("The backup file \"%1\" could not be created.").arg(d->path);
        return false;
    }
    return true;
}

bool ZRZipWriter::addEntry(const QString &name, const QByteArray &data, QString *error)
{
    std::promise<QByteArray> ready;
    ready.set_value(data);
    return addEntry(name, ready.get_future().share(), error);
}

bool ZRZipWriter::addEntry(const QString &name, std::shared_future<QByteArray> data, QString *error)
{
    Private::Pending entry;
    entry.later = data;
    entry.name = name.toUtf8();
    entry.keep = true;
    d->kept = Private::Kept();
    d->kept.data = data;
    d->pending.push_back(std::move(entry));
    if (!d->drain(d->maxPending)) {
        if (error)
            *error = d->failure;
        return false;
    }
    return true;
}

ZRZipWriter::AddFile ZRZipWriter::addFile(const QString &name, const QString &filePath, QString *error)
{
    QFile file(filePath);
    const QByteArray encoded = name.toUtf8();
    bool queued = false; // blocks of this entry are on their way into the archive
    QByteArray previous;
    BlockMode mode = isCompressedKind(name) ? BlockMode::Store : BlockMode::Probe;
    auto readFailure = [&] {
        if (error)
            *error = file.errorString();
        if (queued) {
            // The entry is already in the archive: end it with what was read, so the archive stays
            // sound; the caller reports the file as not backed up.
            d->pending.push_back(d->block(encoded, QByteArray(), 0, 0, previous, false, true, false, mode));
            if (!d->drain(d->maxPending)) {
                if (error)
                    *error = d->failure;
                return AddFile::Failed;
            }
        }
        return AddFile::Unreadable;
    };
    auto writeFailure = [&] {
        if (error)
            *error = d->failure;
        return AddFile::Failed;
    };
    if (!d->failure.isEmpty())
        return writeFailure();
    // A link in the data folder may lead to a named pipe (whose opening waits for a writer) or to
    // a device that never ends: only a regular file is read into the archive.
    if (!zrfile::openForReading(file, error))
        return AddFile::Unreadable;
    if (d->addAsKeptCopy(encoded, file))
        return AddFile::Added;
    if (!d->failure.isEmpty())
        return writeFailure();
    if (file.error() != QFileDevice::NoError || !file.seek(0))
        return readFailure();
    // One block of look-ahead tells the last block, whatever the file grows or shrinks to meanwhile.
    QByteArray current = file.read(kBlockSize);
    if (file.error() != QFileDevice::NoError)
        return readFailure();
    bool first = true;
    for (;;) {
        QByteArray next = current.size() == kBlockSize ? file.read(kBlockSize) : QByteArray();
        const bool failed = file.error() != QFileDevice::NoError;
        const bool last = next.isEmpty() && !failed;
        const qint64 length = current.size();
        d->pending.push_back(d->block(encoded, current, 0, length, previous, first, last, false, mode));
        if (mode == BlockMode::Probe && !last) {
            // The later blocks go the way the first one went (a file of one block decides alone,
            // while the next file is read).
            const DeflatedBlock &probe = d->pending.back().block.get();
            mode = probe.stored ? BlockMode::Store : BlockMode::Deflate;
        }
        queued = true;
        first = false;
        if (!d->drain(d->maxPending))
            return writeFailure();
        previous = std::move(current);
        if (failed)
            return readFailure();
        if (last)
            return AddFile::Added;
        current = std::move(next);
    }
}

bool ZRZipWriter::commit(QString *error)
{
    if (!d->zip) {
        if (error)
            *error = zrText("The backup file \"%1\" is not open.").arg(d->path);
        return false;
    }
    if (!d->drain(0)) {
        if (error)
            *error = d->failure;
        cancel();
        return false;
    }
    const int rc = zipClose(d->zip, nullptr);
    d->zip = nullptr;
    // On disk before it replaces anything: a crash then leaves the old archive or the whole new one.
    errno = 0;
    const bool flushed = rc == ZIP_OK && !d->io.failed && d->addMissingZip64EndRecord() && d->file.flush()
        && ::fsync(d->file.handle()) == 0;
    if (!flushed) {
        if (error)
            *error = zrwrite::causeFirst(d->writeError(), zrText("The backup file \"%1\" could not be completed.").arg(d->path));
        cancel();
        return false;
    }
    d->file.close();
    // POSIX rename replaces the target in one step: readers see the old archive or the new one.
    std::error_code code;
    std::filesystem::rename(QFile::encodeName(d->temporaryPath).toStdString(),
                            QFile::encodeName(d->path).toStdString(), code);
    if (code) {
        if (error)
            *error = zrwrite::causeFirst(zrwrite::failureText(d->path, code.value()),
                                         zrText("The backup file \"%1\" could not be saved.").arg(d->path));
        cancel();
        return false;
    }
    d->ownsFile = false;
    // Its name too, so that a backup reported done is there after a power cut or on a USB stick
    // pulled at once.
    zrwrite::syncToDisk(QFileInfo(d->path).absolutePath());
    return true;
}

void ZRZipWriter::cancel()
{
    d->waitForPending();
    if (d->zip) {
        zipClose(d->zip, nullptr);
        d->zip = nullptr;
    }
    if (d->ownsFile) {
        d->file.close();
        QFile::remove(d->temporaryPath);
        d->ownsFile = false;
    }
}

// --- Reader ---------------------------------------------------------------------------------

namespace {

// More than kMaxInflation bytes out for each byte in (written so that nothing overflows).
bool inflatesTooFar(const ZRZipReader::Entry &entry)
{
    const quint64 leastIn = entry.size / ZRZipReader::kMaxInflation + (entry.size % ZRZipReader::kMaxInflation ? 1 : 0);
    return entry.compressedSize < leastIn;
}

// Whether the central directory ends at `at`: an end record, or the digital signature that may
// close the directory, begins there.
bool endsCentralDirectory(QIODevice &file, quint64 at)
{
    if (!file.seek(qint64(at)))
        return false;
    const QByteArray signature = file.read(4);
    return signature == QByteArrayView("PK\x05\x06", 4) || signature == QByteArrayView("PK\x06\x06", 4)
        || signature == QByteArrayView("PK\x05\x05", 4);
}

// An entry's sizes and its local header's place, read from its central header at `headerAt`.
// minizip 1.1 on 64-bit Linux leaves the zip64 field unread, where a file of 4 GB or more keeps
// its sizes and an entry lying 4 GB or more into the archive (any past some thousand photos) its
// place: every such entry would read as damaged.
bool readCentralHeader(QIODevice &file, quint64 headerAt, quint64 &size, quint64 &compressedSize, quint64 &localAt)
{
    constexpr quint64 kInZip64 = 0xFFFFFFFFu;
    if (!file.seek(qint64(headerAt)))
        return false;
    const QByteArray header = file.read(kCentralHeaderSize);
    if (header.size() != kCentralHeaderSize || !header.startsWith("PK\x01\x02"))
        return false;
    compressedSize = littleEndian(header, 20, 4);
    size = littleEndian(header, 24, 4);
    localAt = littleEndian(header, 42, 4);
    if (compressedSize != kInZip64 && size != kInZip64 && localAt != kInZip64)
        return true;
    const qint64 extraLength = qint64(littleEndian(header, 30, 2));
    if (!file.seek(qint64(headerAt) + kCentralHeaderSize + qint64(littleEndian(header, 28, 2))))
        return false;
    const QByteArray extra = file.read(extraLength);
    if (extra.size() != extraLength)
        return false;
    for (qsizetype at = 0; at + 4 <= extra.size();) {
        const qsizetype length = qsizetype(littleEndian(extra, at + 2, 2));
        if (at + 4 + length > extra.size())
            return false;
        if (littleEndian(extra, at, 2) == 1) {
            // Only the fields the header marks are there, in this order.
            qsizetype field = at + 4;
            for (quint64 *value : {&size, &compressedSize, &localAt}) {
                if (*value != kInZip64)
                    continue;
                if (field + 8 > at + 4 + length)
                    return false;
                *value = littleEndian(extra, field, 8);
                field += 8;
            }
            return true;
        }
        at += 4 + length;
    }
    return false;
}

// Two entries whose bytes overlap, if any: each entry takes at least its local header's fixed part
// and its packed bytes from where its local header lies.
std::optional<std::pair<qsizetype, qsizetype>> overlappingEntries(const QList<ZRZipReader::Entry> &entries,
                                                                  const QList<quint64> &localHeaders)
{
    constexpr quint64 kLocalHeaderSize = 30;
    QList<qsizetype> order(entries.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(),
              [&localHeaders](qsizetype a, qsizetype b) { return localHeaders.at(a) < localHeaders.at(b); });
    for (qsizetype i = 1; i < order.size(); ++i) {
        const qsizetype before = order.at(i - 1);
        const qsizetype after = order.at(i);
        const quint64 start = localHeaders.at(before);
        const quint64 taken = kLocalHeaderSize + entries.at(before).compressedSize;
        // Written so that a forged size cannot wrap around.
        if (localHeaders.at(after) - start < taken)
            return std::make_pair(before, after);
    }
    return std::nullopt;
}

} // namespace

struct ZRZipReader::Private
{
    QFile file;
    IoStream io;
    unzFile unz = nullptr;
    QList<Entry> entries;
    QList<quint64> localHeaders;
    QList<quint32> checksums;
    QList<bool> encrypted;
    QList<quint16> methods;

    ~Private()
    {
        if (unz)
            unzClose(unz);
    }
};

ZRZipReader::ZRZipReader() : d(std::make_unique<Private>()) {}

ZRZipReader::~ZRZipReader() = default;

const QList<ZRZipReader::Entry> &ZRZipReader::entries() const
{
    return d->entries;
}

bool ZRZipReader::open(const QString &path, QString *error)
{
    const QString fileName = QFileInfo(path).fileName();
    auto damaged = [&] {
        if (error)
            *error = zrText("The file \"%1\" is not a zip archive, or it is damaged.").arg(fileName);
        return false;
    };
    // A named pipe's opening would wait for a writer (a backup named after one, a link in the data
    // folder), and a device has no end to find the archive's directory at.
    if (zrfile::isSpecialFile(path)) {
        if (error)
            *error = zrText("The file \"%1\" could not be opened: %2").arg(fileName, zrfile::notRegularFileReason());
        return false;
    }
    d->file.setFileName(path);
    if (!d->file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = zrText("The file \"%1\" could not be opened: %2").arg(fileName, d->file.errorString());
        return false;
    }
    d->io.device = &d->file;
    zlib_filefunc64_def functions = ioFunctions();
    d->unz = unzOpen2_64(&d->io, &functions);
    if (!d->unz)
        return isEmptyArchive(&d->file) || damaged();

    unz_global_info64 global{};
    if (unzGetGlobalInfo64(d->unz, &global) != UNZ_OK)
        return damaged();
    if (global.number_entry == 0)
        return true;
    if (global.number_entry > ZPOS64_T(kMaxEntries))
        return damaged();
    QByteArray name(65536, Qt::Uninitialized);
    // Where the central header after the current one begins.
    quint64 nextHeaderAt = 0;
    int rc = unzGoToFirstFile(d->unz);
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(d->unz, &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
            return damaged();
        unz64_file_pos position{};
        if (unzGetFilePos64(d->unz, &position) != UNZ_OK)
            return damaged();
        nextHeaderAt = position.pos_in_zip_directory + kCentralHeaderSize + info.size_filename + info.size_file_extra
            + info.size_file_comment;
        if (d->entries.size() >= kMaxEntries)
            return damaged();
        Entry entry;
        entry.name = QString::fromUtf8(name.constData(), qsizetype(qMin<uLong>(info.size_filename, 65535)));
        quint64 localAt = 0;
        if (!readCentralHeader(d->file, position.pos_in_zip_directory, entry.size, entry.compressedSize, localAt))
            return damaged();
        entry.isDirectory = entry.name.endsWith(QLatin1Char('/'));
        const tm_unz &date = info.tmu_date;
        entry.modified = QDateTime(QDate(int(date.tm_year), int(date.tm_mon) + 1, int(date.tm_mday)),
                                   QTime(int(date.tm_hour), int(date.tm_min), int(date.tm_sec)));
        d->entries.append(entry);
        d->localHeaders.append(localAt);
        d->checksums.append(quint32(info.crc));
        d->encrypted.append((info.flag & 1) != 0);
        d->methods.append(quint16(info.compression_method));
        rc = unzGoToNextFile(d->unz);
    }
    // A count of 65,535 (the end record's field full) tells minizip that the field overflowed: it
    // reads on past the last entry and fails there. minizip 1.1 writes an archive of that many
    // entries or more (under 4 GB) just so, without a zip64 end record, as this program's backups
    // of some 30,000 photos were. The listing is whole when the central directory ends after it.
    if (rc != UNZ_END_OF_LIST_OF_FILE
        && !(global.number_entry == 0xFFFF && d->entries.size() >= 0xFFFF
             && endsCentralDirectory(d->file, nextHeaderAt)))
        return damaged();
    // Entries whose bytes overlap (many names for one packed run) unpack many times what the
    // archive holds, past any limit on one entry: a trap no zip program makes.
    if (const auto shared = overlappingEntries(d->entries, d->localHeaders)) {
        if (error)
            *error = zrText("The file \"%1\" is damaged: its entries \"%2\" and \"%3\" share their bytes.")
                         .arg(fileName, d->entries.at(shared->first).name, d->entries.at(shared->second).name);
        return false;
    }
    return true;
}

namespace {

QString compressionMethodName(quint16 method)
{
    switch (method) {
    case 9:
        return QStringLiteral("Deflate64");
    case 12:
        return QStringLiteral("bzip2");
    case 14:
        return QStringLiteral("LZMA");
    case 93:
        return QStringLiteral("Zstandard");
    case 95:
        return QStringLiteral("XZ");
    case 98:
        return QStringLiteral("PPMd");
    default:
        return zrText("number %1").arg(method);
    }
}

} // namespace

bool ZRZipReader::extract(int index, QIODevice *out, qint64 maxSize, QString *error)
{
    if (index < 0 || index >= d->entries.size() || !d->unz)
        return false;
    const Entry &entry = d->entries.at(index);
    auto failed = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    auto damaged = [&] { return failed(zrText("The entry \"%1\" of the archive is damaged.").arg(entry.name)); };
    if (d->encrypted.at(index))
        return failed(zrText("The entry \"%1\" is protected by a password.").arg(entry.name));
    // Other zip programs may pack a sound archive in a way this one cannot unpack: say so rather
    // than call it damaged.
    if (const quint16 method = d->methods.at(index); method != 0 && method != Z_DEFLATED)
        return failed(zrText("The entry \"%1\" is packed with a method (%2) that Kavlo cannot unpack; "
                             "pack the files again as a plain zip archive.")
                          .arg(entry.name, compressionMethodName(method)));
    if (entry.size > quint64(maxSize))
        return failed(zrText("The entry \"%1\" is too large to restore (%2 bytes).").arg(entry.name, QString::number(entry.size)));
    // A few bytes that claim to unpack into gigabytes are a trap, not a backup.
    if (inflatesTooFar(entry))
        return failed(zrText("The entry \"%1\" would unpack to more than %2 times its packed size (%3 bytes from %4); "
                         "no backup holds such an entry.")
                          .arg(entry.name, QString::number(kMaxInflation), QString::number(entry.size),
                               QString::number(entry.compressedSize)));
    // The entry's bytes follow its local header, read here rather than by minizip (see
    // readCentralHeader), with the sizes and checksum of the central directory.
    QFile &file = d->file;
    const qint64 localAt = qint64(d->localHeaders.at(index));
    const QByteArray local = localAt >= 0 && file.seek(localAt) ? file.read(30) : QByteArray();
    if (local.size() != 30 || !local.startsWith("PK\x03\x04")
        || !file.seek(localAt + 30 + qint64(littleEndian(local, 26, 2)) + qint64(littleEndian(local, 28, 2))))
        return damaged();

    quint64 total = 0;
    uLong checksum = crc32(0, nullptr, 0);
    QString writeFailure;
    // Takes unpacked bytes; false when they run past the stated size or cannot be written.
    auto take = [&](const char *bytes, qint64 count) {
        total += quint64(count);
        // The stated size is what the entry may hold; a stream that runs past it is not trusted.
        if (total > entry.size)
            return false;
        checksum = crc32(checksum, reinterpret_cast<const Bytef *>(bytes), uInt(count));
        errno = 0;
        if (!zrwrite::writeAll(*out, bytes, count)) {
            const int errorNumber = errno;
            const auto *written = qobject_cast<const QFileDevice *>(out);
            const QString reason = written ? zrwrite::failureText(*written, written->fileName(), errorNumber) : out->errorString();
            writeFailure = zrwrite::causeFirst(reason, zrText("\"%1\" could not be written.").arg(entry.name));
            return false;
        }
        return true;
    };
    auto failedTaking = [&] { return writeFailure.isEmpty() ? damaged() : failed(writeFailure); };

    QByteArray input(kReadChunk, Qt::Uninitialized);
    quint64 remaining = entry.compressedSize;
    auto readInput = [&]() -> qint64 {
        const qint64 n = remaining == 0 ? 0 : file.read(input.data(), qint64(qMin<quint64>(remaining, quint64(input.size()))));
        if (n > 0)
            remaining -= quint64(n);
        return n;
    };
    if (d->methods.at(index) == 0) {
        while (remaining > 0) {
            const qint64 n = readInput();
            if (n <= 0)
                return damaged();
            if (!take(input.constData(), n))
                return failedTaking();
        }
    } else {
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return damaged();
        const auto end = qScopeGuard([&stream] { inflateEnd(&stream); });
        QByteArray output(kReadChunk, Qt::Uninitialized);
        int rc = Z_OK;
        while (rc != Z_STREAM_END) {
            if (stream.avail_in == 0) {
                const qint64 n = readInput();
                if (n <= 0)
                    return damaged();
                stream.next_in = reinterpret_cast<Bytef *>(input.data());
                stream.avail_in = uInt(n);
            }
            stream.next_out = reinterpret_cast<Bytef *>(output.data());
            stream.avail_out = uInt(output.size());
            rc = inflate(&stream, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END)
                return damaged();
            const qint64 produced = output.size() - qint64(stream.avail_out);
            if (produced > 0 && !take(output.constData(), produced))
                return failedTaking();
        }
    }
    if (total != entry.size || quint32(checksum) != d->checksums.at(index))
        return damaged();
    return true;
}

bool ZRZipReader::extract(int index, QByteArray *out, qint64 maxSize, QString *error)
{
    QByteArray bytes;
    // Room for the stated size at once (the checks in extract() come first): a growing buffer
    // would hold its old and its new copy while it moves.
    if (index >= 0 && index < d->entries.size()) {
        const Entry &entry = d->entries.at(index);
        if (entry.size <= quint64(maxSize) && !inflatesTooFar(entry))
            bytes.reserve(qsizetype(entry.size));
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!extract(index, &buffer, maxSize, error))
        return false;
    buffer.close();
    *out = std::move(bytes);
    return true;
}
