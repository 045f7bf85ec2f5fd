/*
 * Gathers a frame's triangles into shared vertex and index arrays, cut into batches wherever the
 * texture changes or a light pass was just placed. The texture registry beside them has its own
 * lifetime and reports released ids to whoever collects them.
 */
#include "platform/render/DrawList.h"

#include <utility>

namespace glowwood {

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    shapeStarts_.clear();
    // Zero sizes switch the light off; its byte buffer is kept for the next SetLight.
    light_.width = light_.height = light_.batch = 0;
    newBatch_ = false;
}

std::uint8_t* DrawList::SetLight(int width, int height) {
    if (width <= 0 || height <= 0) {
        // A refused size also cancels a light pass set earlier in the frame.
        light_.width = light_.height = light_.batch = 0;
        return nullptr;
    }
    light_.width = width;
    light_.height = height;
    // This is the index the next batch will get. The flag below makes sure one is opened: without
    // it, triangles with the same texture would join the last batch and be lit too.
    light_.batch = static_cast<int>(batches_.size());
    // Texels from an earlier frame can remain, so the caller has to write all of them. The
    // returned pointer is good only until the buffer is resized again.
    light_.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    newBatch_ = true;
    return light_.rgba.data();
}

void DrawList::AddTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                            TextureId texture) {
    if (vertices.empty() || indices.size() < 3) return;
    const int vertexCount = static_cast<int>(vertices.size());
    // Checked before anything is appended, so a rejected call leaves the list unchanged.
    for (int index : indices) {
        if (index < 0 || index >= vertexCount) return;
    }
    // Drops an incomplete last triangle: 7 indices become 6.
    const std::size_t indexCount = indices.size() - indices.size() % 3;

    if (batches_.empty() || batches_.back().texture != texture || newBatch_) {
        newBatch_ = false;
        DrawBatch batch;
        batch.texture = texture;
        batch.firstVertex = static_cast<int>(vertices_.size());
        batch.firstIndex = static_cast<int>(indices_.size());
        batches_.push_back(batch);
    }
    DrawBatch& batch = batches_.back();
    shapeStarts_.push_back(static_cast<int>(indices_.size()));
    // Shifts the caller's indices to count from the batch's first vertex. If the batch starts at
    // vertex 10 and 14 are stored, the offset is 4 and index 2 becomes 6.
    const int offset = static_cast<int>(vertices_.size()) - batch.firstVertex;
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.reserve(indices_.size() + indexCount);
    for (std::size_t i = 0; i < indexCount; ++i) indices_.push_back(indices[i] + offset);
    batch.vertexCount += vertexCount;
    batch.indexCount += static_cast<int>(indexCount);
}

void DrawList::AddQuad(TextureId texture, glm::vec2 topLeft, glm::vec2 size, Color tint,
                       glm::vec2 uvMin, glm::vec2 uvMax) {
    const glm::vec2 bottomRight = topLeft + size;
    const Vertex corners[4] = {
        {topLeft, tint, uvMin},
        {{bottomRight.x, topLeft.y}, tint, {uvMax.x, uvMin.y}},
        {bottomRight, tint, uvMax},
        {{topLeft.x, bottomRight.y}, tint, {uvMin.x, uvMax.y}},
    };
    // Two triangles sharing the diagonal from top left to bottom right.
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(corners, kQuad, texture);
}

TextureId DrawList::AddTexture(int width, int height, std::vector<std::uint8_t> rgba,
                               TextureFilter filter) {
    if (width <= 0 || height <= 0) return 0;
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return 0;
    }
    // Taken only after the checks, so a refused bitmap uses up no id.
    const TextureId id = nextTexture_++;
    textures_.emplace(id, Texture{width, height, std::move(rgba), filter});
    return id;
}

void DrawList::ReleaseTexture(TextureId id) {
    // Only an id that was registered is queued, so releasing it twice reports it once.
    if (textures_.erase(id) > 0) released_.push_back(id);
}

const Texture* DrawList::FindTexture(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
}

std::vector<TextureId> DrawList::TakeReleasedTextures() {
    // Hands over the list and leaves an empty one, so each release is delivered to a single
    // caller.
    return std::exchange(released_, {});
}

}  // namespace glowwood
