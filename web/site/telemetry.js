// iRacing's telemetry files (.ibt) for the page's Import. A file of an hour is hundreds of MB;
// it is read through Blob.slice, a part at a time, and only what the import reads of it is
// kept: the header, the session text and, of each record, the three variables the laps are
// made of (SessionNum, LapCompleted, LapLastLapTime). What goes to the import, and waits in the
// book for the next start, is a telemetry file of the same layout holding just those: some
// 24 bytes a tick rather than the game's thousands.
'use strict';

const LapvaultTelemetry = (function () {
  const kHeader = 112;
  const kDiskHeader = 32;
  const kVarHeader = 144;
  const kRead = 1 << 20;  // the most read of the file at a time
  const kLargestText = 8 << 20;
  const kKept = ['SessionNum', 'LapCompleted', 'LapLastLapTime'];
  const kSizes = [1, 1, 4, 4, 4, 8];  // of the variable types char, bool, int, bits, float, double
  const kSlot = 8;

  async function slice(file, from, length) {
    return new Uint8Array(await file.slice(from, from + length).arrayBuffer());
  }

  // The header's numbers when the first bytes begin a telemetry file; null otherwise.
  function header(bytes) {
    if (bytes.length < kHeader + kDiskHeader) return null;
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const at = (n) => view.getInt32(n * 4, true);
    const h = {
      version: at(0), tickRate: at(2), textLength: at(4), textOffset: at(5), vars: at(6),
      varOffset: at(7), buffers: at(8), recordLength: at(9), recordsAt: view.getInt32(52, true),
      records: view.getInt32(kHeader + 28, true),
    };
    const sane = h.version === 2 && h.tickRate > 0 && h.tickRate <= 10000 && h.vars > 0 &&
      h.vars <= 4096 && h.recordLength > 0 && h.recordLength <= (1 << 20) && h.buffers > 0 &&
      h.buffers <= 4 && h.varOffset >= 0 && h.textOffset >= 0 && h.textLength >= 0 &&
      h.recordsAt >= 0;
    return sane ? h : null;
  }

  function isTelemetry(bytes) {
    return header(bytes) !== null;
  }

  // The file made small, as {name, bytes}; null when it is no telemetry file, in which case the
  // file is read as any other.
  async function reduce(file) {
    const h = header(await slice(file, 0, kHeader + kDiskHeader));
    if (h === null) return null;
    // A file whose parts lie outside it, or too large, is left to the import to refuse.
    const headers = await slice(file, h.varOffset, h.vars * kVarHeader);
    if (headers.length < h.vars * kVarHeader || h.textLength > kLargestText) return null;
    const kept = [];
    for (let v = 0; v * kVarHeader + kVarHeader <= headers.length; ++v) {
      const entry = headers.subarray(v * kVarHeader, (v + 1) * kVarHeader);
      const view = new DataView(entry.buffer, entry.byteOffset, kVarHeader);
      const name = new TextDecoder('latin1').decode(entry.subarray(16, 48)).replace(/\0.*$/s, '');
      const type = view.getInt32(0, true);
      const offset = view.getInt32(4, true);
      const size = kSizes[type];
      if (!kKept.includes(name) || size === undefined) continue;
      if (offset < 0 || offset + size > h.recordLength) return null;  // the reader says why
      kept.push({ entry, type, offset, size });
    }
    const text = await slice(file, h.textOffset, h.textLength);
    const fit = Math.max(0, Math.floor((file.size - h.recordsAt) / h.recordLength));
    const records = h.records > 0 ? Math.min(h.records, fit) : fit;
    const length = kept.length * kSlot;
    const textAt = kHeader + kDiskHeader + kept.length * kVarHeader;
    const recordsAt = textAt + text.length;
    const out = new Uint8Array(recordsAt + records * length);
    const view = new DataView(out.buffer);
    out.set(await slice(file, 0, kHeader + kDiskHeader));
    // The header of the small file: its own variables, text and records.
    view.setInt32(16, text.length, true);
    view.setInt32(20, textAt, true);
    view.setInt32(24, kept.length, true);
    view.setInt32(28, kHeader + kDiskHeader, true);
    view.setInt32(32, 1, true);
    view.setInt32(36, Math.max(length, 1), true);
    view.setInt32(52, recordsAt, true);
    view.setInt32(kHeader + 28, records, true);
    kept.forEach((variable, v) => {
      const at = kHeader + kDiskHeader + v * kVarHeader;
      out.set(variable.entry, at);
      view.setInt32(at + 4, v * kSlot, true);
    });
    out.set(text, textAt);
    const perRead = Math.max(1, Math.floor(kRead / h.recordLength));
    for (let first = 0; first < records; first += perRead) {
      const count = Math.min(perRead, records - first);
      const part = await slice(file, h.recordsAt + first * h.recordLength, count * h.recordLength);
      for (let r = 0; r < count && (r + 1) * h.recordLength <= part.length; ++r) {
        const from = r * h.recordLength;
        const to = recordsAt + (first + r) * length;
        kept.forEach((variable, v) => {
          out.set(part.subarray(from + variable.offset, from + variable.offset + variable.size),
                  to + v * kSlot);
        });
      }
    }
    return { name: file.name, bytes: out };
  }

  return { isTelemetry, reduce };
})();
