// Zip files of a book folder: written without compression (a book is a few kilobytes), read
// with stored or deflated entries, as the usual zip tools make them.
'use strict';

const LapvaultZip = (function () {
  const kCrcTable = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();

  function crc32(bytes) {
    let crc = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) crc = kCrcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  function dosTime(date) {
    return {
      time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
      date: ((date.getFullYear() - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
    };
  }

  // Made on a Unix host (3) by a writer of version 2.0: the names are the file system's own,
  // and the files unpack readable and writable by their owner, readable by others.
  const kMadeOnUnix = (3 << 8) | 20;
  const kPlainFileMode = (0o100644 << 16) >>> 0;

  // Code page 437 from 128 on: the names of a zip whose writer does not mark them as UTF-8, as
  // Windows Explorer writes them.
  const kCp437High =
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
    'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';

  function fromCp437(bytes) {
    let text = '';
    for (const byte of bytes) text += byte < 128 ? String.fromCharCode(byte) : kCp437High[byte - 128];
    return text;
  }

  // files: [{name, bytes (Uint8Array), date}] -> Uint8Array of the zip file.
  function write(files) {
    const encoder = new TextEncoder();
    const parts = [];
    const central = [];
    let offset = 0;
    for (const file of files) {
      const name = encoder.encode(file.name);
      const crc = crc32(file.bytes);
      const when = dosTime(file.date || new Date());
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, 20, true);
      local.setUint16(6, 0x0800, true);  // names in UTF-8
      local.setUint16(8, 0, true);  // stored
      local.setUint16(10, when.time, true);
      local.setUint16(12, when.date, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, file.bytes.length, true);
      local.setUint32(22, file.bytes.length, true);
      local.setUint16(26, name.length, true);
      local.setUint16(28, 0, true);
      parts.push(new Uint8Array(local.buffer), name, file.bytes);
      const entry = new DataView(new ArrayBuffer(46));
      entry.setUint32(0, 0x02014b50, true);
      entry.setUint16(4, kMadeOnUnix, true);
      entry.setUint16(6, 20, true);
      entry.setUint16(8, 0x0800, true);  // names in UTF-8
      entry.setUint16(10, 0, true);
      entry.setUint16(12, when.time, true);
      entry.setUint16(14, when.date, true);
      entry.setUint32(16, crc, true);
      entry.setUint32(20, file.bytes.length, true);
      entry.setUint32(24, file.bytes.length, true);
      entry.setUint16(28, name.length, true);
      entry.setUint32(38, kPlainFileMode, true);
      entry.setUint32(42, offset, true);
      central.push(new Uint8Array(entry.buffer), name);
      offset += 30 + name.length + file.bytes.length;
    }
    const centralSize = central.reduce((sum, part) => sum + part.length, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    const all = parts.concat(central, [new Uint8Array(end.buffer)]);
    const out = new Uint8Array(all.reduce((sum, part) => sum + part.length, 0));
    let at = 0;
    for (const part of all) {
      out.set(part, at);
      at += part.length;
    }
    return out;
  }

  class ZipError extends Error {}

  async function inflate(bytes, limit) {
    if (typeof DecompressionStream === 'undefined')
      throw new ZipError('this browser cannot unpack compressed zip files');
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    const reader = stream.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        reader.cancel();
        throw new ZipError('a file in it is too large');
      }
      chunks.push(value);
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      out.set(chunk, at);
      at += chunk.length;
    }
    return out;
  }

  // The entries of a zip file: [{name, bytes}] for files ({name, directory: true} for
  // folders). A file larger than limit, a damaged archive or an unknown method is a ZipError.
  async function read(bytes, limit) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let end = -1;
    for (let i = bytes.length - 22; i >= Math.max(0, bytes.length - 22 - 65535); i--) {
      if (view.getUint32(i, true) === 0x06054b50) {
        end = i;
        break;
      }
    }
    if (end < 0) throw new ZipError('it is no zip file');
    const count = view.getUint16(end + 10, true);
    let at = view.getUint32(end + 16, true);
    const decoder = new TextDecoder('utf-8', { fatal: false });
    const entries = [];
    for (let n = 0; n < count; n++) {
      if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50)
        throw new ZipError('the zip file is damaged');
      const utf8 = (view.getUint16(at + 8, true) & 0x0800) !== 0;
      const method = view.getUint16(at + 10, true);
      const crc = view.getUint32(at + 16, true);
      const packed = view.getUint32(at + 20, true);
      const size = view.getUint32(at + 24, true);
      const nameLength = view.getUint16(at + 28, true);
      const extraLength = view.getUint16(at + 30, true);
      const commentLength = view.getUint16(at + 32, true);
      const localAt = view.getUint32(at + 42, true);
      const raw = bytes.subarray(at + 46, at + 46 + nameLength);
      const name = utf8 ? decoder.decode(raw) : fromCp437(raw);
      at += 46 + nameLength + extraLength + commentLength;
      if (name.endsWith('/')) {
        entries.push({ name, directory: true });
        continue;
      }
      if (size > limit || packed > bytes.length) throw new ZipError(name + ' is too large');
      if (localAt + 30 > bytes.length || view.getUint32(localAt, true) !== 0x04034b50)
        throw new ZipError('the zip file is damaged');
      const dataAt = localAt + 30 + view.getUint16(localAt + 26, true) +
                     view.getUint16(localAt + 28, true);
      if (dataAt + packed > bytes.length) throw new ZipError('the zip file is damaged');
      const data = bytes.subarray(dataAt, dataAt + packed);
      let content;
      if (method === 0) content = data.slice();
      else if (method === 8) content = await inflate(data, limit);
      else throw new ZipError(name + ' is packed in a way Lapvault does not know');
      if (content.length !== size || crc32(content) !== crc)
        throw new ZipError('the zip file is damaged');
      entries.push({ name, bytes: content });
    }
    return entries;
  }

  return { write, read, crc32, fromCp437, ZipError };
})();
