// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

// A fixed-capacity FIFO of float samples for exactly one writer thread and
// one reader thread, without locks: the sound server's thread writes what it
// captures, the GUI thread reads blocks. Write never blocks and never
// overwrites: it stores what fits and returns that count, so the caller can
// tell an overflow. Resize and Clear are for when neither side is active.
class RingBuffer {
public:
    explicit RingBuffer(std::size_t capacity = 0);

    // Drops the contents and sets the capacity in samples (floats).
    void Resize(std::size_t capacity);
    void Clear();
    std::size_t Capacity() const { return m_data.size(); }

    // Writer side: appends up to count samples; returns how many fit.
    std::size_t Write(const float* samples, std::size_t count);
    // Writer side: appends up to count zero samples; returns how many fit.
    std::size_t WriteSilence(std::size_t count);
    // Samples waiting to be read (either side may ask).
    std::size_t Available() const;
    // Reader side: moves up to count samples into out; returns how many.
    std::size_t Read(float* out, std::size_t count);
    // Reader side: moves up to count samples onto the end of out, which
    // grows by that many without being zeroed first; returns how many.
    std::size_t ReadAppending(std::vector<float>& out, std::size_t count);

private:
    template <typename Fill>
    std::size_t Append(std::size_t count, Fill fill);
    template <typename Take>
    std::size_t Consume(std::size_t count, Take take);

    std::vector<float> m_data;
    // Positions count samples ever written and read, so full and empty
    // differ without a spare slot; the index is position % capacity.
    std::atomic<std::size_t> m_written{0};
    std::atomic<std::size_t> m_read{0};
};
