// Runs Parse Server's own security check on a running backend and prints its whole
// report (JSON); exits 1 when any check warns:
//   node security-check.js DATA_DIR
// The report is asked for with the master key, which Parse Server accepts from this
// machine only; the key is read from DATA_DIR/secrets and never printed.
'use strict';

const fs = require('fs');
const path = require('path');

const dataDir = path.resolve(process.argv[2] || '');
const config = JSON.parse(fs.readFileSync(path.join(dataDir, 'backend.json'), 'utf8'));
const masterKey = fs.readFileSync(path.join(dataDir, 'secrets', 'master.key'), 'utf8').trim();

async function main() {
  const res = await fetch(`http://127.0.0.1:${config.port}/parse/security`, {
    headers: { 'X-Parse-Application-Id': config.appId, 'X-Parse-Master-Key': masterKey },
    signal: AbortSignal.timeout(20000),
  });
  const report = await res.json();
  console.log(JSON.stringify(report, null, 2));
  const warnings = [];
  for (const group of (report.report && report.report.groups) || []) {
    for (const check of group.checks || []) {
      if (check.state !== 'success') warnings.push(`${group.name}: ${check.title}`);
    }
  }
  if (res.status !== 200 || report.report?.state !== 'success' || warnings.length > 0) {
    console.error(`security check: ${warnings.length} warning(s)${warnings.length ? `: ${warnings.join('; ')}` : ''}`);
    process.exit(1);
  }
  console.error('security check: no warning');
}

main().catch((err) => {
  console.error(`security check failed: ${err.message}`);
  process.exit(2);
});
