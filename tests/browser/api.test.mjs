// The API gives the command line's bytes: every command in every format
// against `trvl ... -f FORMAT` in the same directory, with its type and
// file name; the names listed, added and removed; the errors as JSON with
// their statuses.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, commandLine, rawRequest } from './support.mjs';

let server;
before(async () => {
  server = await startServer();
  commandLine(server.dir, ['names', 'add', 'Ann Lee', '1970-01-01']);
  commandLine(server.dir, ['names', 'add', 'Bob Day', '1968-07-04']);
});
after(async () => { await server.stop(); });

async function get(path, init = {}) {
  const response = await fetch(server.base + path, {
    ...init, headers: { Authorization: `Bearer ${server.token}`, ...(init.headers || {}) },
  });
  return { response, bytes: Buffer.from(await response.arrayBuffer()) };
}

test('every command and format gives the command line its bytes', async () => {
  const cases = [
    ['chart?entry=1&from=2026-01-01&days=40', ['chart', '@1', '--from', '2026-01-01', '--days', '40'], 'text/plain; charset=utf-8', 'trvl-chart.txt'],
    ['chart?entry=1&from=2026-01-01&days=40&cover=1&spacing=lines&format=pdf', ['chart', '@1', '--from', '2026-01-01', '--days', '40', '--cover', '--spacing', 'lines', '-f', 'pdf'], 'application/pdf', 'trvl-chart.pdf'],
    ['chart?name=Cy+%C3%91%C3%BA%C3%B1ez&birth=1980-05-05&from=2026-01-01&format=csv', ['chart', 'Cy Ñúñez', '1980-05-05', '--from', '2026-01-01', '-f', 'csv'], 'text/csv; charset=utf-8', 'trvl-chart.csv'],
    ['chart?entry=ann+lee&from=2026-01-01&days=400&format=json', ['chart', '@ann lee', '--from', '2026-01-01', '--days', '400', '-f', 'json'], 'application/json', 'trvl-chart.json'],
    ['chart?entry=1&from=2026-01-01&days=365&format=ics', ['chart', '@1', '--from', '2026-01-01', '--days', '365', '-f', 'ics'], 'text/calendar; charset=utf-8', 'trvl-chart.ics'],
    ['chart.ics?entry=1&from=2026-01-01&days=365', ['chart', '@1', '--from', '2026-01-01', '--days', '365', '-f', 'ics'], 'text/calendar; charset=utf-8', 'trvl-chart.ics'],
    ['chart?entry=1&from=2026-01-01&days=90&format=svg', ['chart', '@1', '--from', '2026-01-01', '--days', '90', '-f', 'svg'], 'image/svg+xml', 'trvl-chart.svg'],
    ['chart?entry=1&from=2026-01-01&days=90&format=png', ['chart', '@1', '--from', '2026-01-01', '--days', '90', '-f', 'png'], 'image/png', 'trvl-chart.png'],
    ['forecast?entry=2&date=2026-02-14', ['forecast', '@2', '--date', '2026-02-14'], 'text/plain; charset=utf-8', 'trvl-forecast.txt'],
    ['forecast?entry=2&date=2026-02-14&format=json', ['forecast', '@2', '--date', '2026-02-14', '-f', 'json'], 'application/json', 'trvl-forecast.json'],
    ['forecast?entry=2&date=2026-02-14&format=pdf', ['forecast', '@2', '--date', '2026-02-14', '-f', 'pdf'], 'application/pdf', 'trvl-forecast.pdf'],
    ['compat?entry=1&name2=Dee&birth2=02291964&date=2026-02-14', ['compat', '@1', 'Dee', '02291964', '--date', '2026-02-14'], 'text/plain; charset=utf-8', 'trvl-compat.txt'],
    ['compat?entry=1&entry2=2&date=2026-02-14&format=json', ['compat', '@1', '@2', '--date', '2026-02-14', '-f', 'json'], 'application/json', 'trvl-compat.json'],
    ['compat?entry=1&entry2=2&date=2026-02-14&format=pdf', ['compat', '@1', '@2', '--date', '2026-02-14', '-f', 'pdf'], 'application/pdf', 'trvl-compat.pdf'],
    ['names', ['names'], 'text/plain; charset=utf-8', 'trvl-names.txt'],
    ['names?format=csv', ['names', '-f', 'csv'], 'text/csv; charset=utf-8', 'trvl-names.csv'],
    ['names?format=json', ['names', '-f', 'json'], 'application/json', 'trvl-names.json'],
  ];
  for (const [path, args, type, file] of cases) {
    const { response, bytes } = await get('/api/v1/' + path);
    assert.equal(response.status, 200, path);
    assert.equal(response.headers.get('content-type'), type, path);
    assert.equal(response.headers.get('content-disposition'), `inline; filename="${file}"`, path);
    assert.ok(bytes.equals(commandLine(server.dir, args)), `${path}: the command line's bytes`);
  }
});

// The curves are drawn in the server's own process, the PNG by the pictures
// module: one drawing leaves nothing behind that changes the next, whether
// they come one after another or at once.
test('curves drawn in turn and at once give the command line its bytes', async () => {
  const cases = [
    ['chart?entry=1&from=2026-01-01&days=90&format=png', ['chart', '@1', '--from', '2026-01-01', '--days', '90', '-f', 'png']],
    ['chart?entry=1&from=2026-01-01&days=90&format=svg', ['chart', '@1', '--from', '2026-01-01', '--days', '90', '-f', 'svg']],
    ['chart?entry=2&from=2025-03-01&days=400&format=png', ['chart', '@2', '--from', '2025-03-01', '--days', '400', '-f', 'png']],
    ['chart?name=Cy+%C3%91%C3%BA%C3%B1ez&birth=1980-05-05&days=7&format=svg', ['chart', 'Cy Ñúñez', '1980-05-05', '--days', '7', '-f', 'svg']],
  ];
  const expected = cases.map(([, args]) => commandLine(server.dir, args));
  const order = [0, 1, 2, 3, 0, 2, 1, 3, 2, 0];
  for (const k of order) {
    assert.ok((await get('/api/v1/' + cases[k][0])).bytes.equals(expected[k]), `${cases[k][0]} in turn`);
  }
  const together = await Promise.all(order.map((k) => get('/api/v1/' + cases[k][0])));
  together.forEach(({ bytes }, i) => {
    assert.ok(bytes.equals(expected[order[i]]), `${cases[order[i]][0]} at once`);
  });
});

test('a chart of 32,767 days streams whole', async () => {
  const { response, bytes } = await get('/api/v1/chart?entry=1&from=2026-01-01&days=32767&format=csv');
  assert.equal(response.status, 200);
  assert.ok(bytes.equals(commandLine(server.dir, ['chart', '@1', '--from', '2026-01-01', '--days', '32767', '-f', 'csv'])));
});

test('names are added and removed, each change as the commands make it', async () => {
  const added = await get('/api/v1/names', {
    method: 'POST', body: 'name=Eve+Ng&birth=1990-03-04',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
  });
  assert.equal(added.response.status, 201);
  assert.equal(added.bytes.toString(), '3\n');
  const json = await get('/api/v1/names', {
    method: 'POST', body: JSON.stringify({ name: 'Fay Oh', birth: '1991-04-05', entry: '20' }),
    headers: { 'Content-Type': 'application/json' },
  });
  assert.equal(json.response.status, 201);
  assert.equal(json.bytes.toString(), '20\n');
  assert.match(commandLine(server.dir, ['names']).toString(), /EVE NG|Eve Ng/);
  const removed = await get('/api/v1/names/3', { method: 'DELETE' });
  assert.equal(removed.response.status, 204);
  const again = await get('/api/v1/names/3', { method: 'DELETE' });
  assert.equal(again.response.status, 404);
  assert.deepEqual(JSON.parse(again.bytes), { error: 'entry "3": empty in NAMES.DAT' });
  assert.equal((await get('/api/v1/names/20', { method: 'DELETE' })).response.status, 204);
});

test('errors are JSON with the status that says why', async () => {
  const cases = [
    ['/api/v1/chart?entry=1&days=32768', {}, 400, '--days "32768": the number of days must be 1 to 32767'],
    ['/api/v1/chart?entry=1&format=doc', {}, 400, '-f "doc": chart writes text, pdf, csv, json, ics, svg or png'],
    ['/api/v1/forecast?name=Ann&birth=1970-02-30', {}, 400, 'birthdate "1970-02-30": FEBRUARY 1970 has only 28 days'],
    ['/api/v1/forecast?entry=9', {}, 404, 'entry "@9": empty in NAMES.DAT'],
    ['/api/v1/compat?entry=1&entry2=nobody', {}, 404, 'name "@nobody": no entry of NAMES.DAT has this name'],
    ['/api/v1/chart?entry=1&colour=red', {}, 400, 'parameter colour "red": not a parameter of /api/v1/chart'],
    ['/api/v1/forecast?entry=1', { method: 'POST' }, 405, 'method "POST": not a method of /api/v1/forecast'],
    ['/api/v1/names/1', { method: 'GET' }, 405, 'method "GET": not a method of /api/v1/names/1'],
    ['/api/v2/chart', {}, 404, 'path "/api/v2/chart": no such page or API'],
    ['/api/v1/names', { method: 'POST', body: 'x'.repeat(70000), headers: { 'Content-Type': 'application/x-www-form-urlencoded' } }, 413, 'the request\'s body is larger than 64 kB'],
    ['/api/v1/names', { method: 'POST', body: 'name=A', headers: { 'Content-Type': 'text/plain' } }, 415, 'Content-Type "text/plain": a new name comes as a form or a JSON object'],
  ];
  for (const [path, init, status, error] of cases) {
    const { response, bytes } = await get(path, init);
    assert.equal(response.status, status, path);
    assert.equal(response.headers.get('content-type'), 'application/json', path);
    assert.deepEqual(JSON.parse(bytes), { error }, path);
  }
  const allowed = await get('/api/v1/names', { method: 'PUT' });
  assert.equal(allowed.response.headers.get('allow'), 'GET, POST');
});

test('headers beyond 8 kB are refused with 431', async () => {
  const response = await rawRequest(server, {
    path: '/api/v1/names', headers: { Authorization: `Bearer ${server.token}`, 'X-Big': 'a'.repeat(9000) },
  });
  assert.equal(response.status, 431);
});
