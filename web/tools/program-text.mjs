// The core's WebAssembly program as the text of a JavaScript string, for the
// page's one script: each byte that is a printable ASCII character, other
// than '"', '\' and '<', as itself, and every other byte b as the character
// U+0100 + b. No escape is needed anywhere (no quote, backslash, line break,
// NUL or "</script"), and each byte stays one character, so the page's
// compression finds the program's repetitions as it would in the file:
// a seventh smaller compressed than base64, whose 6-bit groups break them.
// Usage: node program-text.mjs PROGRAM.wasm  (writes the script's statement)
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const plain = (byte) => byte >= 0x20 && byte < 0x7f && byte !== 0x22 && byte !== 0x5c && byte !== 0x3c;

export function programText(bytes) {
  let text = '';
  for (const byte of bytes) text += String.fromCharCode(plain(byte) ? byte : 0x100 + byte);
  return text;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  process.stdout.write(`OrbiskCore.program = "${programText(readFileSync(process.argv[2]))}";\n`);
}
