/*
 * Thins a stretch of MIDI events in two passes. The first gives each event a key for the piece of
 * state it sets and notes the last index seen for that key, while following bank and parameter
 * selections channel by channel. The second walks the same events in order and keeps those that
 * are the last of their key, putting the recorded selection in front of programs and data entries.
 * A key can depend on earlier events, so the first pass has to run in order and finish before the
 * second begins.
 */
#include "MidiEventCoalescer.h"

#include <QHash>
#include <array>
#include <utility>

namespace kinoru {

namespace {

constexpr int kChannels = 16;
constexpr quint8 kNull = 127;  // an RPN or NRPN number of 127 selects no parameter

// Controller numbers that select a parameter or enter its data.
constexpr int kBankMsb = 0, kBankLsb = 32, kDataMsb = 6, kDataLsb = 38, kDataIncrement = 96, kDataDecrement = 97;
constexpr int kNrpnLsb = 98, kNrpnMsb = 99, kRpnLsb = 100, kRpnMsb = 101, kResetControllers = 121;

// Slots of one channel in the table of last occurrences.
constexpr int kProgramSlot = 128, kPressureSlot = 129, kBendSlot = 130, kKeyPressureSlots = 131, kNoteSlots = 259;
// Controllers take slots 0 to 127, then come three single slots, 128 key pressures from 131 and
// 128 notes from 259, ending at 386. Controller 7 on channel 2 is slot 2 * 387 + 7 = 781.
constexpr int kSlotsPerChannel = 387;
constexpr size_t kChannelSlots = size_t(kChannels) * kSlotsPerChannel;

// Keys beyond the channels' table, told apart by their high bits.
constexpr quint64 kDataEntryKey = 1ULL << 40;
constexpr quint64 kSysexKey = 2ULL << 40;
constexpr quint64 kResetKey = 3ULL << 40;
constexpr quint64 kDropped = ~0ULL;

// What a channel has selected so far, starting from bank 0 and no parameter. RPN and NRPN numbers
// are kept apart, and the flag tells which pair the next data entry goes to.
struct Selection {
    quint8 bankMsb = 0, bankLsb = 0;
    quint8 rpnMsb = kNull, rpnLsb = kNull, nrpnMsb = kNull, nrpnLsb = kNull;
    bool nrpn = false;  // the last parameter selected was an NRPN

    quint8 parameterMsb() const { return nrpn ? nrpnMsb : rpnMsb; }
    quint8 parameterLsb() const { return nrpn ? nrpnLsb : rpnLsb; }
};

MidiEvent controller(qint64 frame, int channel, int number, int value)
{
    return MidiEvent{frame, quint8(0xB0 | channel), quint8(number), quint8(value), 0};
}

class Coalescer {
public:
    Coalescer(const MidiSong& song, size_t begin, size_t end, MidiNotes notes)
        : m_song(song), m_begin(begin), m_end(end), m_notes(notes == MidiNotes::Kept)
        , m_lastInChannel(kChannelSlots, -1)
    {
    }

    std::vector<MidiEvent> run()
    {
        m_keys.resize(m_end - m_begin);
        for (size_t i = m_begin; i < m_end; ++i) {
            const quint64 key = keyOf(m_song.events[i], i);
            // Stored for the second pass, because keyOf changes the running selections and could
            // give another key if called again.
            m_keys[i - m_begin] = key;
            if (key != kDropped)
                setLast(key, i);
        }
        std::vector<MidiEvent> out;
        size_t nextSelection = 0;
        for (size_t i = m_begin; i < m_end; ++i) {
            const quint64 key = m_keys[i - m_begin];
            if (key == kDropped || lastOf(key) != qint64(i))
                continue;
            // Sysex before the last reset is reset by it.
            if ((key >> 40) == (kSysexKey >> 40) && qint64(i) < m_lastReset)
                continue;
            const MidiEvent& e = m_song.events[i];
            // Selections were recorded in index order, so one cursor that moves forward finds the
            // one for this event, if there is one.
            while (nextSelection < m_selections.size() && m_selections[nextSelection].first < i)
                ++nextSelection;
            const Selection s = nextSelection < m_selections.size() && m_selections[nextSelection].first == i
                                    ? m_selections[nextSelection].second
                                    : Selection();
            const int channel = e.status & 0x0F;
            if ((e.status & 0xF0) == 0xC0) {
                // The bank is sent again because the controller that set it may have been
                // superseded. Of bank MSB 1, program 5, bank MSB 2, the first is dropped, and what
                // goes out is MSB 1, LSB 0, program 5, then MSB 2.
                out.push_back(controller(e.frame, channel, kBankMsb, s.bankMsb));
                out.push_back(controller(e.frame, channel, kBankLsb, s.bankLsb));
            } else if ((key >> 40) == (kDataEntryKey >> 40)) {
                out.push_back(controller(e.frame, channel, s.nrpn ? kNrpnMsb : kRpnMsb, s.parameterMsb()));
                out.push_back(controller(e.frame, channel, s.nrpn ? kNrpnLsb : kRpnLsb, s.parameterLsb()));
            }
            out.push_back(e);
        }
        return out;
    }

private:
    quint64 keyOf(const MidiEvent& e, size_t index)
    {
        const int channel = e.status & 0x0F;
        Selection& now = m_channels[channel];
        const quint64 base = quint64(channel) * kSlotsPerChannel;
        switch (e.status & 0xF0) {
        case 0x80:
        case 0x90:
            // Note-on and note-off share a slot, so a key pressed and then released within the
            // stretch leaves just its release. data1 must stay below 128, or it would reach into
            // the slots of the next channel.
            return m_notes ? base + kNoteSlots + e.data1 : kDropped;
        case 0xA0:
            return m_notes ? base + kKeyPressureSlots + e.data1 : kDropped;
        case 0xB0:
            return controllerKey(e, index, now, base);
        case 0xC0:
            m_selections.emplace_back(index, now);
            return base + kProgramSlot;
        case 0xD0:
            return base + kPressureSlot;
        case 0xE0:
            return base + kBendSlot;
        case 0xF0: {
            const QByteArray& body = m_song.sysexMessages[e.sysexIndex];
            if (isResetSystemExclusive(body)) {
                m_lastReset = qint64(index);
                // A program after the reset with no new bank select goes out with bank 0, not with
                // the bank chosen before the reset.
                m_channels.fill(Selection());
                return kResetKey;
            }
            // Equal bodies get the same id and so the same key: of three identical messages the
            // last is kept. A body not met before takes the next number, from 0 up.
            const auto id = m_sysexIds.constFind(body);
            if (id != m_sysexIds.constEnd())
                return kSysexKey | *id;
            const quint32 next = quint32(m_sysexIds.size());
            m_sysexIds.insert(body, next);
            return kSysexKey | next;
        }
        default:
            return kDropped;
        }
    }

    quint64 controllerKey(const MidiEvent& e, size_t index, Selection& now, quint64 base)
    {
        const int number = e.data1;
        switch (number) {
        case kBankMsb: now.bankMsb = e.data2; break;
        case kBankLsb: now.bankLsb = e.data2; break;
        case kRpnMsb: now.rpnMsb = e.data2, now.nrpn = false; break;
        case kRpnLsb: now.rpnLsb = e.data2, now.nrpn = false; break;
        case kNrpnMsb: now.nrpnMsb = e.data2, now.nrpn = true; break;
        case kNrpnLsb: now.nrpnLsb = e.data2, now.nrpn = true; break;
        case kResetControllers:
            now.rpnMsb = now.rpnLsb = now.nrpnMsb = now.nrpnLsb = kNull;
            break;
        case kDataMsb:
        case kDataLsb:
        case kDataIncrement:
        case kDataDecrement:
            // Each parameter's data is its own state, entered after its selection.
            m_selections.emplace_back(index, now);
            // The controller number is part of the key, so data MSB and LSB of one parameter are
            // kept side by side. For RPN 0/1 on channel 2 the two keys differ only in the byte at
            // bit 24, 6 against 38.
            return kDataEntryKey | (quint64(e.status & 0x0F) << 32) | (quint64(number) << 24) | (quint64(now.nrpn) << 16) |
                   (quint64(now.parameterMsb()) << 8) | now.parameterLsb();
        default:
            break;
        }
        return base + quint64(number);
    }

    void setLast(quint64 key, size_t index)
    {
        if (key < kChannelSlots)
            m_lastInChannel[key] = qint64(index);
        else
            m_lastOther.insert(key, qint64(index));
    }

    qint64 lastOf(quint64 key) const
    {
        return key < kChannelSlots ? m_lastInChannel[key] : m_lastOther.value(key, -1);
    }

    const MidiSong& m_song;
    const size_t m_begin, m_end;
    const bool m_notes;
    std::array<Selection, kChannels> m_channels{};
    std::vector<qint64> m_lastInChannel;
    QHash<quint64, qint64> m_lastOther;
    QHash<QByteArray, quint32> m_sysexIds;
    qint64 m_lastReset = -1;
    std::vector<quint64> m_keys;
    // For programs and data entries, by index: the selection they were given under.
    std::vector<std::pair<size_t, Selection>> m_selections;
};

} // namespace

// Sizes are tested first, so no byte is read past the end, and the device number is not compared.
// The patterns are given with their length because they hold zero bytes, where a plain literal
// would be cut.
bool isResetSystemExclusive(const QByteArray& body)
{
    const auto at = [&](qsizetype i) { return quint8(body[i]); };
    // Universal non-real-time, General MIDI: 7E <device> 09 01 (on), 02 (off), 03 (GM2 on).
    if (body.size() == 4 && at(0) == 0x7E && at(2) == 0x09 && at(3) >= 0x01 && at(3) <= 0x03)
        return true;
    // Roland GS Reset: 41 <device> 42 12 40 00 7F 00 41.
    if (body.size() == 9 && at(0) == 0x41 && body.mid(2) == QByteArrayView("\x42\x12\x40\x00\x7F\x00\x41", 7))
        return true;
    // Yamaha XG System On: 43 1n 4C 00 00 7E 00.
    return body.size() == 7 && at(0) == 0x43 && (at(1) & 0xF0) == 0x10 && body.mid(2) == QByteArrayView("\x4C\x00\x00\x7E\x00", 5);
}

std::vector<MidiEvent> coalesceMidiEvents(const MidiSong& song, size_t begin, size_t end, MidiNotes notes)
{
    return Coalescer(song, begin, end, notes).run();
}

} // namespace kinoru
