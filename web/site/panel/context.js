// What the planning panel's modules share: the core, asked by name (app.js
// hands it over when it starts the panel), the browser's decimal separator,
// and the page's elements by id.
export const env = { core: null, ask: null, separator: () => '.' };

export const box = (id) => document.getElementById(id);

// The core's answer to a request (core.js).
export const ask = (name, request) => env.ask(env.core, name, request);

// The planner's starts of the next visit (`requests` gives them as the
// page is left) answered then without changing the planner in use, each
// kept as the answer to that start (core.js).
export const keepAhead = (requests) => answerAhead(env.core, 'PlannerOpening', 'PlannerStart', requests);
