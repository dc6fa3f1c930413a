#include <QtTest>

#include <QImage>

// The PNG icons rendered from the drawing at build time: each has its size,
// a transparent margin around the rounded tile and an opaque picture.
class TestAppIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rendered_data();
    void rendered();
};

void TestAppIcon::rendered_data()
{
    QTest::addColumn<int>("size");
    for (int size : {QV_ICON_SIZES})
        QTest::newRow(qPrintable(QStringLiteral("%1x%1").arg(size))) << size;
}

void TestAppIcon::rendered()
{
    QFETCH(int, size);
    const QString path = QStringLiteral(QV_ICON_DIR "/%1x%1/org.quorvane.Quorvane.png").arg(size);
    QImage image;
    QVERIFY2(image.load(path), qPrintable(path));
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    const int last = size - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    // More than a flat tile: the grid and the shares show in several colours.
    QSet<QRgb> colours;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() >= 5, qPrintable(QString::number(colours.size())));
}

QTEST_GUILESS_MAIN(TestAppIcon)
#include "tst_appicon.moc"
