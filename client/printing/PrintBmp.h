// Unit PrintBmp: a BMP or JPG picture as the receipt printer's 24-dot bit-image commands. The
// picture is reduced to black and white by a luminance threshold and sent in bands of 24 rows.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace PrintBmp {

// Command bytes of the picture document.
inline constexpr char Escape = 0x1B;
inline constexpr char Newline = 0x0A;
inline constexpr char Sat = 0x40; // "@": initialise
inline constexpr char S3 = 0x33;  // "3": line spacing
inline constexpr char Sx = 0x2A;  // "*": bit image
inline constexpr char S24 = 0x18;
inline constexpr char S33 = 0x21; // mode 33: 24 dots high, double density
inline constexpr char S30 = 0x1E;
// A dot is black when its luminance (0..255) is below this.
inline constexpr int threshold = 127;

// The largest document a picture may make. It holds every picture the receipt settings allow
// (500 x 500 pixels make 31635 bytes) and keeps a stray large file from feeding metres of paper
// to the printer; larger pictures are refused with a message.
inline constexpr qsizetype maxDocumentBytes = 32768;

// Raised when a picture cannot be loaded or is too large; text() says which and why.
class PictureError
{
public:
    explicit PictureError(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// The dot matrix of one picture: Width x Height bytes, row 0 first, 1 black and 0 white.
struct TData
{
    std::vector<unsigned char> Dots;
    int Height = 0;
    int Width = 0;
};

class TPosPrintBmp
{
public:
    // Stores the path; nothing is loaded yet.
    explicit TPosPrintBmp(QString AFileName) : FPicName(std::move(AFileName)) {}

    // The picture's document: initialise, the bands of RenderLogo, a line feed. Sets FLen to its
    // length. Throws PictureError when the picture cannot be loaded or its document would exceed
    // maxDocumentBytes.
    QByteArray GetDocument();
    // Appends the line feed, the 24-dot line spacing, the bands and the 30-dot line spacing.
    void RenderLogo(QByteArray &fms);
    // Loads the file (JPEG when its extension is ".jpg" in any case, otherwise BMP) and builds the
    // dot matrix. Throws PictureError when the file is missing, undecodable or too large.
    static TData GetBitmapData(const QString &PicName);

    // The document size for a picture of that size, as GetDocument would build it.
    static qint64 documentSize(qint64 width, qint64 height);
    // Black (1) or white (0) for a colour: 0.3 R + 0.59 G + 0.11 B, rounded half to even, below
    // threshold is black.
    static unsigned char dotOf(int red, int green, int blue);
    // The bands of an already built dot matrix: everything between the initialise command and the
    // closing line feed of GetDocument.
    static void renderDots(const TData &data, QByteArray &fms);

    int FLen = 0;
    QString FPicName;
};

} // namespace PrintBmp
