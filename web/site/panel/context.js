// What the planning panel's modules share: the core, asked by name (app.js
// hands it over when it starts the panel) and its way of handing the core a
// catalog, the browser's decimal separator,
// and the page's elements by id.
export const env = { core: null, ask: null, addCatalog: null, separator: () => '.' };

export const box = (id) => document.getElementById(id);

// The core's answer to a request (core.js); with `keptAs`, kept as the
// answer of that function to the same request.
export const ask = (name, request, keptAs) => env.ask(env.core, name, request, keptAs);
