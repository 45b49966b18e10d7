// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

// A fixed-capacity FIFO of float samples for one writer thread and one
// reader thread: the sound server's thread writes what it captures, the GUI
// thread reads blocks. Write never blocks on the reader for longer than a
// copy and never overwrites: it stores what fits and returns that count, so
// the caller can tell an overflow. Resize and Clear are for when neither
// side is active.
//
// The capacity is large (it covers a GUI thread that stalls for seconds),
// but in steady use only a block or two is ever waiting. So whenever what is
// left after a read is small, it moves to the front of the storage and the
// writer goes on from there: the samples stay in the same few pages, which
// the cache and TLB still hold. Writing round a 30-second ring instead
// touched memory left alone for 30 seconds, and copying 100 ms of sound into
// it cost 20 to 40 times as much as into memory in use.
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
    // Lock held.
    void MoveSmallRestToFront();

    // Held only for a copy: the two sides meet rarely and briefly.
    mutable std::mutex m_mutex;
    std::vector<float> m_data;
    std::size_t m_start = 0; // index of the oldest sample
    std::size_t m_count = 0; // samples waiting
};
