// The core's WebAssembly program as the text of a JavaScript string, for the
// page's one script: each byte as two lower-case hexadecimal digits. The
// text is plain ASCII, so no escape is needed anywhere (no quote, backslash,
// line break or "</script"), the browser keeps it one byte a character and
// scans it fastest, and it turns back into bytes in one call of the browser
// (Uint8Array.fromHex). Each byte stays a whole pair of characters, so the
// page's compression finds the program's repetitions as it would in the
// file: as small compressed as a character a byte, and a seventh smaller
// than base64, whose 6-bit groups break them.
// Usage: node program-text.mjs PROGRAM.wasm  (writes the script's statement)
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

export function programText(bytes) {
  return Buffer.from(bytes).toString('hex');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  process.stdout.write(`OrbiskCore.program = "${programText(readFileSync(process.argv[2]))}";\n`);
}
