// The block buffer between a long job and its file: every byte reaches the file in order once
// flushed, in blocks rather than a write each; a refusal of the file fails what follows.
#include "host/buffered_output.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Counts the writes it gets; refuses every write once `refuseAfter` bytes were taken.
class CountingDevice : public QBuffer {
public:
    explicit CountingDevice(qint64 refuseAfter = -1) : refuseAfter_(refuseAfter) { open(QIODevice::WriteOnly); }
    int writes = 0;

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        ++writes;
        if (refuseAfter_ >= 0 && size() + length > refuseAfter_)
            return -1;
        return QBuffer::writeData(data, length);
    }

private:
    qint64 refuseAfter_;
};

TEST(BufferedOutputTest, EveryByteArrivesInOrderInBlocks)
{
    CountingDevice file;
    host::BufferedOutput blocks(file);
    QByteArray expected;
    for (int page = 0; page < 3000; ++page) {
        const QByteArray bytes = QByteArray::number(page).repeated(1 + page % 50) + '\f';
        ASSERT_EQ(blocks.write(bytes), bytes.size());
        expected += bytes;
    }
    EXPECT_TRUE(blocks.flush());
    EXPECT_EQ(file.data(), expected);
    EXPECT_LE(file.writes, int(expected.size() / host::BufferedOutput::kBlock) + 1);
    EXPECT_TRUE(blocks.flush()); // nothing held: nothing more written
    EXPECT_EQ(file.data(), expected);
}

TEST(BufferedOutputTest, AFileThatRefusesABlockFailsEverythingAfterIt)
{
    CountingDevice file(1000);
    host::BufferedOutput blocks(file);
    const QByteArray block(host::BufferedOutput::kBlock, 'x');
    EXPECT_EQ(blocks.write(block), -1);
    EXPECT_EQ(blocks.write("more"), -1);
    EXPECT_FALSE(blocks.flush());
}

} // namespace
