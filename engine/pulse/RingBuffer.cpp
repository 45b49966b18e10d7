// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pulse/RingBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

// What is left after a read moves to the front when it is at most this
// share of the capacity: for the capture's 30-second ring, up to about two
// seconds, far more than the part of a block that steady use leaves.
constexpr std::size_t kMoveShare = 16;

} // namespace

RingBuffer::RingBuffer(std::size_t capacity) : m_data(capacity) {}

void RingBuffer::Resize(std::size_t capacity)
{
    const std::lock_guard lock(m_mutex);
    m_data.assign(capacity, 0.0f);
    m_start = m_count = 0;
}

void RingBuffer::Clear()
{
    const std::lock_guard lock(m_mutex);
    m_start = m_count = 0;
}

std::size_t RingBuffer::Available() const
{
    const std::lock_guard lock(m_mutex);
    return m_count;
}

template <typename Fill>
std::size_t RingBuffer::Append(std::size_t count, Fill fill)
{
    const std::lock_guard lock(m_mutex);
    const std::size_t capacity = m_data.size();
    const std::size_t n = std::min(count, capacity - m_count);
    if (n == 0)
        return 0;
    const std::size_t end = (m_start + m_count) % capacity;
    const std::size_t first = std::min(n, capacity - end);
    fill(m_data.data() + end, 0, first);
    fill(m_data.data(), first, n - first);
    m_count += n;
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
    const std::lock_guard lock(m_mutex);
    const std::size_t capacity = m_data.size();
    const std::size_t n = std::min(count, m_count);
    if (n == 0)
        return 0;
    const std::size_t first = std::min(n, capacity - m_start);
    take(m_data.data() + m_start, first);
    take(m_data.data(), n - first);
    m_start = (m_start + n) % capacity;
    m_count -= n;
    MoveSmallRestToFront();
    return n;
}

void RingBuffer::MoveSmallRestToFront()
{
    if (m_start == 0 || m_count > m_data.size() / kMoveShare)
        return;
    // A rest that wraps already ends at the front; it is left as it is.
    if (m_start + m_count > m_data.size())
        return;
    std::memmove(m_data.data(), m_data.data() + m_start, m_count * sizeof(float));
    m_start = 0;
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
