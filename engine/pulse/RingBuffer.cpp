// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pulse/RingBuffer.h"

#include <algorithm>

RingBuffer::RingBuffer(std::size_t capacity) : m_data(capacity) {}

void RingBuffer::Resize(std::size_t capacity)
{
    m_data.assign(capacity, 0.0f);
    Clear();
}

void RingBuffer::Clear()
{
    m_written.store(0, std::memory_order_relaxed);
    m_read.store(0, std::memory_order_relaxed);
}

std::size_t RingBuffer::Available() const
{
    return m_written.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire);
}

template <typename Fill>
std::size_t RingBuffer::Append(std::size_t count, Fill fill)
{
    const std::size_t capacity = m_data.size();
    const std::size_t written = m_written.load(std::memory_order_relaxed);
    const std::size_t used = written - m_read.load(std::memory_order_acquire);
    const std::size_t n = std::min(count, capacity - used);
    if (n == 0)
        return 0;
    const std::size_t start = written % capacity;
    const std::size_t first = std::min(n, capacity - start);
    fill(m_data.data() + start, 0, first);
    fill(m_data.data(), first, n - first);
    m_written.store(written + n, std::memory_order_release);
    return n;
}

std::size_t RingBuffer::Write(const float* samples, std::size_t count)
{
    return Append(count, [samples](float* to, std::size_t from, std::size_t n) { std::copy_n(samples + from, n, to); });
}

std::size_t RingBuffer::WriteSilence(std::size_t count)
{
    return Append(count, [](float* to, std::size_t, std::size_t n) { std::fill_n(to, n, 0.0f); });
}

template <typename Take>
std::size_t RingBuffer::Consume(std::size_t count, Take take)
{
    const std::size_t capacity = m_data.size();
    const std::size_t read = m_read.load(std::memory_order_relaxed);
    const std::size_t n = std::min(count, m_written.load(std::memory_order_acquire) - read);
    if (n == 0)
        return 0;
    const std::size_t start = read % capacity;
    const std::size_t first = std::min(n, capacity - start);
    take(m_data.data() + start, first);
    take(m_data.data(), n - first);
    m_read.store(read + n, std::memory_order_release);
    return n;
}

std::size_t RingBuffer::Read(float* out, std::size_t count)
{
    return Consume(count, [&out](const float* from, std::size_t n) { out = std::copy_n(from, n, out); });
}

std::size_t RingBuffer::ReadAppending(std::vector<float>& out, std::size_t count)
{
    out.reserve(out.size() + std::min(count, Available()));
    return Consume(count, [&out](const float* from, std::size_t n) { out.insert(out.end(), from, from + n); });
}
