#include "zqrightsmodel.h"

#include "zqclientconfig.h"
#include "zqlanguagetable.h"

namespace {

const qint64 kBuiltInGroup = 1;
const int kBuiltInNameText = 3231;
const int kRightLabels[TNRight::kRightCount] = {1529, 1531, 2336, 2910, 843, 629, 630, 631,
                                                1042, 1126, 1598, 1393, 1699, 3540, 3829};
const int kCruiseBit = 6;
const int kCruiseAltText = 2625;
const int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

} // namespace

zqrightsmodel::zqrightsmodel(QObject *parent)
    : QAbstractTableModel(parent)
{
    m_headers << QString() << getLangText(154) << getLangText(478) << getLangText(838) << QString() << getLangText(760);
}

zqrightsmodel::~zqrightsmodel() { qDeleteAll(m_rights); }

QString zqrightsmodel::rightLabel(int bit)
{
    if (bit < 0 || bit >= TNRight::kRightCount)
        return QString();
    if (bit == kCruiseBit && zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL))
        return getLangText(kCruiseAltText);
    return getLangText(kRightLabels[bit]);
}

QString zqrightsmodel::describeRight(const TNRight &right)
{
    QStringList labels;
    for (int bit = 0; bit < TNRight::kRightCount; ++bit) {
        if (right.hasRight(bit))
            labels << rightLabel(bit);
    }
    return labels.join(QStringLiteral("; "));
}

void zqrightsmodel::reload()
{
    QList<TNRight *> fresh;
    for (const TNRight &loaded : zqrighttable().loadRights()) {
        auto *right = new TNRight(loaded);
        if (right->id == kBuiltInGroup)
            right->name = getLangText(kBuiltInNameText);
        right->description = describeRight(*right);
        fresh << right;
    }
    beginResetModel();
    qDeleteAll(m_rights);
    m_rights = fresh;
    endResetModel();
}

void zqrightsmodel::addRight(TNRight *right)
{
    if (!right)
        return;
    right->description = describeRight(*right);
    beginInsertRows(QModelIndex(), m_rights.size(), m_rights.size());
    m_rights << right;
    endInsertRows();
}

TNRight *zqrightsmodel::rightAt(int row) const { return row >= 0 && row < m_rights.size() ? m_rights.at(row) : nullptr; }

QMap<qint64, TNRight *> zqrightsmodel::getRightMap() const
{
    QMap<qint64, TNRight *> map;
    for (TNRight *right : m_rights)
        map.insert(right->id, right);
    return map;
}

void zqrightsmodel::refreshRow(int row)
{
    TNRight *right = rightAt(row);
    if (!right)
        return;
    right->description = describeRight(*right);
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

zqrighttable::DeleteResult zqrightsmodel::deleteRow(int row)
{
    TNRight *right = rightAt(row);
    if (!right || row == 0)
        return zqrighttable::Refused;
    const zqrighttable::DeleteResult result = zqrighttable().deleteRight(right->id);
    if (result != zqrighttable::Deleted)
        return result;
    beginRemoveRows(QModelIndex(), row, row);
    delete m_rights.takeAt(row);
    endRemoveRows();
    updateHeaderCheckState();
    return result;
}

int zqrightsmodel::deleteChecked()
{
    int kept = 0;
    beginResetModel();
    for (int row = m_rights.size() - 1; row >= 0; --row) {
        TNRight *right = m_rights.at(row);
        if (right->id == kBuiltInGroup || right->checkState == 0)
            continue;
        if (zqrighttable().deleteRight(right->id) == zqrighttable::Deleted)
            delete m_rights.takeAt(row);
        else
            ++kept;
    }
    endResetModel();
    updateHeaderCheckState();
    return kept;
}

int zqrightsmodel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rights.size(); }

int zqrightsmodel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant zqrightsmodel::data(const QModelIndex &index, int role) const
{
    const TNRight *right = index.isValid() ? rightAt(index.row()) : nullptr;
    if (!right)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return kCentred;
    if (role == Qt::CheckStateRole && index.column() == 0 && index.row() != 0)
        return right->checkState;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case 1:
        return index.row() + 1;
    case 2:
        return right->name;
    case 4:
        return right->description;
    default:
        return QVariant();
    }
}

bool zqrightsmodel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TNRight *right = index.isValid() ? rightAt(index.row()) : nullptr;
    if (role != Qt::CheckStateRole || !value.isValid() || !right)
        return false;
    right->checkState = value.toInt();
    emit dataChanged(index, index);
    updateHeaderCheckState();
    return true;
}

QVariant zqrightsmodel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
        return QVariant();
    return m_headers.at(section);
}

Qt::ItemFlags zqrightsmodel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void zqrightsmodel::onCheckStateChange(Qt::CheckState state)
{
    beginResetModel();
    for (TNRight *right : qAsConst(m_rights)) {
        if (right->id != kBuiltInGroup)
            right->checkState = state;
    }
    endResetModel();
}

void zqrightsmodel::updateHeaderCheckState()
{
    int checked = 0;
    for (const TNRight *right : qAsConst(m_rights)) {
        if (right->id != kBuiltInGroup && right->checkState != 0)
            ++checked;
    }
    if (checked == 0)
        emit checkStateToHeaderView(Qt::Unchecked);
    else if (checked + 1 == m_rights.size())
        emit checkStateToHeaderView(Qt::Checked);
    else
        emit checkStateToHeaderView(Qt::PartiallyChecked);
}
