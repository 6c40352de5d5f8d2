/*
 * Defines the special members of the exported snapshot types, all defaulted, so copies, moves and
 * destruction work member by member. A new field in one of these types needs no change here, while
 * a new type declared in the same way needs its own six definitions. ZRQuoteBriefMarketCapRow
 * declares none and keeps the implicit ones. Because the constructors are declared by hand, the
 * types are not aggregates: create them empty and then set their fields.
 */
#include "ZRUIKit/Quote/ZRQuoteBriefSnapshot.h"

// Out of line so that the library exports every special member.

ZRQuoteBriefSessionSnapshot::ZRQuoteBriefSessionSnapshot() = default;
// Copies are cheap: Qt's strings share their data until one side writes to it.
ZRQuoteBriefSessionSnapshot::ZRQuoteBriefSessionSnapshot(const ZRQuoteBriefSessionSnapshot &other) = default;
// The move has to be declared because the declared copy members and destructor suppress the
// implicit one; without it std::move would quietly copy. Numbers and flags are only copied, so a
// moved-from block can still read visible as true after its texts are gone.
ZRQuoteBriefSessionSnapshot::ZRQuoteBriefSessionSnapshot(ZRQuoteBriefSessionSnapshot &&other) noexcept = default;
ZRQuoteBriefSessionSnapshot &ZRQuoteBriefSessionSnapshot::operator=(const ZRQuoteBriefSessionSnapshot &other) = default;
ZRQuoteBriefSessionSnapshot &ZRQuoteBriefSessionSnapshot::operator=(ZRQuoteBriefSessionSnapshot &&other) noexcept = default;
ZRQuoteBriefSessionSnapshot::~ZRQuoteBriefSessionSnapshot() = default;

// Starts with hasPrice and hasDiff false; filling the texts does not set them, so whoever writes a
// text must set its flag too.
ZRQuoteBriefAdrSnapshot::ZRQuoteBriefAdrSnapshot() = default;
ZRQuoteBriefAdrSnapshot::ZRQuoteBriefAdrSnapshot(const ZRQuoteBriefAdrSnapshot &other) = default;
ZRQuoteBriefAdrSnapshot::ZRQuoteBriefAdrSnapshot(ZRQuoteBriefAdrSnapshot &&other) noexcept = default;
ZRQuoteBriefAdrSnapshot &ZRQuoteBriefAdrSnapshot::operator=(const ZRQuoteBriefAdrSnapshot &other) = default;
ZRQuoteBriefAdrSnapshot &ZRQuoteBriefAdrSnapshot::operator=(ZRQuoteBriefAdrSnapshot &&other) noexcept = default;
ZRQuoteBriefAdrSnapshot::~ZRQuoteBriefAdrSnapshot() = default;

// Starts invisible, so a security without a second counter needs no further setup.
ZRQuoteBriefDualCounterSnapshot::ZRQuoteBriefDualCounterSnapshot() = default;
ZRQuoteBriefDualCounterSnapshot::ZRQuoteBriefDualCounterSnapshot(const ZRQuoteBriefDualCounterSnapshot &other) = default;
ZRQuoteBriefDualCounterSnapshot::ZRQuoteBriefDualCounterSnapshot(ZRQuoteBriefDualCounterSnapshot &&other) noexcept = default;
ZRQuoteBriefDualCounterSnapshot &ZRQuoteBriefDualCounterSnapshot::operator=(const ZRQuoteBriefDualCounterSnapshot &other) = default;
ZRQuoteBriefDualCounterSnapshot &ZRQuoteBriefDualCounterSnapshot::operator=(ZRQuoteBriefDualCounterSnapshot &&other) noexcept = default;
ZRQuoteBriefDualCounterSnapshot::~ZRQuoteBriefDualCounterSnapshot() = default;

// keepIconColors starts false, so a badge that needs its icon's own colours must set it.
ZRQuoteBriefAttributeSnapshot::ZRQuoteBriefAttributeSnapshot() = default;
ZRQuoteBriefAttributeSnapshot::ZRQuoteBriefAttributeSnapshot(const ZRQuoteBriefAttributeSnapshot &other) = default;
ZRQuoteBriefAttributeSnapshot::ZRQuoteBriefAttributeSnapshot(ZRQuoteBriefAttributeSnapshot &&other) noexcept = default;
ZRQuoteBriefAttributeSnapshot &ZRQuoteBriefAttributeSnapshot::operator=(const ZRQuoteBriefAttributeSnapshot &other) = default;
ZRQuoteBriefAttributeSnapshot &ZRQuoteBriefAttributeSnapshot::operator=(ZRQuoteBriefAttributeSnapshot &&other) noexcept = default;
ZRQuoteBriefAttributeSnapshot::~ZRQuoteBriefAttributeSnapshot() = default;

// Starts with no hint and the hint disabled; hintKind and hintEnabled are separate fields and have
// to be set separately.
ZRQuoteBriefMetric::ZRQuoteBriefMetric() = default;
ZRQuoteBriefMetric::ZRQuoteBriefMetric(const ZRQuoteBriefMetric &other) = default;
ZRQuoteBriefMetric::ZRQuoteBriefMetric(ZRQuoteBriefMetric &&other) noexcept = default;
ZRQuoteBriefMetric &ZRQuoteBriefMetric::operator=(const ZRQuoteBriefMetric &other) = default;
ZRQuoteBriefMetric &ZRQuoteBriefMetric::operator=(ZRQuoteBriefMetric &&other) noexcept = default;
ZRQuoteBriefMetric::~ZRQuoteBriefMetric() = default;

ZRQuoteBriefMetricGroup::ZRQuoteBriefMetricGroup() = default;
// The copy shares the list of cells. The first write through either group detaches it and copies
// each cell.
ZRQuoteBriefMetricGroup::ZRQuoteBriefMetricGroup(const ZRQuoteBriefMetricGroup &other) = default;
ZRQuoteBriefMetricGroup::ZRQuoteBriefMetricGroup(ZRQuoteBriefMetricGroup &&other) noexcept = default;
ZRQuoteBriefMetricGroup &ZRQuoteBriefMetricGroup::operator=(const ZRQuoteBriefMetricGroup &other) = default;
ZRQuoteBriefMetricGroup &ZRQuoteBriefMetricGroup::operator=(ZRQuoteBriefMetricGroup &&other) noexcept = default;
ZRQuoteBriefMetricGroup::~ZRQuoteBriefMetricGroup() = default;

ZRQuoteBriefMetricColumn::ZRQuoteBriefMetricColumn() = default;
// Sharing works at both levels: changing one cell through a copied column detaches the list of
// groups and then that group's cells. Looping over a shared list through a non-const reference
// detaches it as well, even if nothing is written.
ZRQuoteBriefMetricColumn::ZRQuoteBriefMetricColumn(const ZRQuoteBriefMetricColumn &other) = default;
ZRQuoteBriefMetricColumn::ZRQuoteBriefMetricColumn(ZRQuoteBriefMetricColumn &&other) noexcept = default;
ZRQuoteBriefMetricColumn &ZRQuoteBriefMetricColumn::operator=(const ZRQuoteBriefMetricColumn &other) = default;
ZRQuoteBriefMetricColumn &ZRQuoteBriefMetricColumn::operator=(ZRQuoteBriefMetricColumn &&other) noexcept = default;
ZRQuoteBriefMetricColumn::~ZRQuoteBriefMetricColumn() = default;

// id starts at 0 and checked at false, so both need setting for a real group.
ZRQuoteBriefGroup::ZRQuoteBriefGroup() = default;
ZRQuoteBriefGroup::ZRQuoteBriefGroup(const ZRQuoteBriefGroup &other) = default;
ZRQuoteBriefGroup::ZRQuoteBriefGroup(ZRQuoteBriefGroup &&other) noexcept = default;
ZRQuoteBriefGroup &ZRQuoteBriefGroup::operator=(const ZRQuoteBriefGroup &other) = default;
ZRQuoteBriefGroup &ZRQuoteBriefGroup::operator=(ZRQuoteBriefGroup &&other) noexcept = default;
ZRQuoteBriefGroup::~ZRQuoteBriefGroup() = default;

// Apart from showDivider, which starts true, the flags start false and the texts empty, not "--".
// The nested session and counter blocks start invisible through their own constructors.
ZRQuoteBriefSnapshot::ZRQuoteBriefSnapshot() = default;
ZRQuoteBriefSnapshot::ZRQuoteBriefSnapshot(const ZRQuoteBriefSnapshot &other) = default;
ZRQuoteBriefSnapshot::ZRQuoteBriefSnapshot(ZRQuoteBriefSnapshot &&other) noexcept = default;
// Replaces every member, including footerText and groups, which the data provider sets; to keep
// them, carry them over before assigning a newly built snapshot.
ZRQuoteBriefSnapshot &ZRQuoteBriefSnapshot::operator=(const ZRQuoteBriefSnapshot &other) = default;
// The noexcept here must match the declaration in the header, or the definition does not compile.
ZRQuoteBriefSnapshot &ZRQuoteBriefSnapshot::operator=(ZRQuoteBriefSnapshot &&other) noexcept = default;
ZRQuoteBriefSnapshot::~ZRQuoteBriefSnapshot() = default;
